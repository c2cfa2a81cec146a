#pragma once
#include "framework/BehaviourTreeCompositeNode.h"

namespace Gantry {

// Runs its children in order until one does not fail, and returns that one's
// status; Failure when all fail or there are none.
class BehaviourTreeSelectorNode final : public BehaviourTreeCompositeNode {
public:
    using BehaviourTreeCompositeNode::BehaviourTreeCompositeNode;

    BehaviourTreeNodeStatus Execute() override {
        for (const NodePointer& node : Nodes()) {
            if (BehaviourTreeNodeStatus status = node->Execute();
                status != BehaviourTreeNodeStatus::Failure) {
                return status;
            }
        }
        return BehaviourTreeNodeStatus::Failure;
    }
};

}  // namespace Gantry
