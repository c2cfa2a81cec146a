#pragma once
#include <functional>
#include <utility>

#include "framework/BehaviourTreeNode.h"

namespace Gantry {

// A leaf: returns what its function returns, or Failure when it has none.
class BehaviourTreeActionNode final : public BehaviourTreeNode {
public:
    using Action = std::function<BehaviourTreeNodeStatus()>;

    explicit BehaviourTreeActionNode(Action action) : _action(std::move(action)) {}

    BehaviourTreeNodeStatus Execute() override {
        return _action ? _action() : BehaviourTreeNodeStatus::Failure;
    }

private:
    Action _action;
};

}  // namespace Gantry
