#pragma once
#include <memory>
#include <utility>

#include "framework/BehaviourTreeNode.h"

namespace Gantry {

// A finished tree. Every Execute walks it from the root; nothing is
// remembered between runs.
class BehaviourTree {
public:
    explicit BehaviourTree(std::shared_ptr<BehaviourTreeNode> root) : _root(std::move(root)) {}

    // Runs the root once, if there is one; its status is dropped.
    void Execute() {
        if (_root) {
            _root->Execute();
        }
    }

private:
    std::shared_ptr<BehaviourTreeNode> _root;
};

}  // namespace Gantry
