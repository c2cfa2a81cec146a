#pragma once
#include "framework/BehaviourTreeNodeStatus.h"

namespace Gantry {

// A node of a behaviour tree. Nodes keep no memory between runs.
class BehaviourTreeNode {
public:
    virtual ~BehaviourTreeNode() = default;
    virtual BehaviourTreeNodeStatus Execute() = 0;
};

}  // namespace Gantry
