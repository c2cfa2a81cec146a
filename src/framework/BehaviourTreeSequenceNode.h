#pragma once
#include "framework/BehaviourTreeCompositeNode.h"

namespace Gantry {

// Runs its children in order until one does not succeed, and returns that
// one's status; Succes when all succeed or there are none.
class BehaviourTreeSequenceNode final : public BehaviourTreeCompositeNode {
public:
    using BehaviourTreeCompositeNode::BehaviourTreeCompositeNode;

    BehaviourTreeNodeStatus Execute() override {
        for (const NodePointer& node : Nodes()) {
            if (BehaviourTreeNodeStatus status = node->Execute(); status != BehaviourTreeNodeStatus::Succes) {
                return status;
            }
        }
        return BehaviourTreeNodeStatus::Succes;
    }
};

}  // namespace Gantry
