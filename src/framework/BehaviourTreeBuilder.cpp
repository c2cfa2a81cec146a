/*
 * Builds a behaviour tree from the leaves up, using a stack of open composites. Selector and
 * Sequence push an empty child list, leaves join the list on top, and End turns that list into a
 * node and passes it to the composite beneath. A node added while nothing is open becomes the
 * root.
 */
#include "framework/BehaviourTreeBuilder.h"

#include <utility>

#include "framework/BehaviourTreeSelectorNode.h"
#include "framework/BehaviourTreeSequenceNode.h"
#include "framework/InvalidOperationException.h"

namespace Gantry {

BehaviourTreeBuilder& BehaviourTreeBuilder::Selector() {
    _stack.push(CompositeNodeData{CompositeNodeType::Selector, {}});
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Sequence() {
    _stack.push(CompositeNodeData{CompositeNodeType::Sequence, {}});
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::End() {
    if (_stack.empty()) {
        throw InvalidOperationException("Attempting to end an unopened composite node");
    }
    // Moved out before pop destroys it, and popped before the add below, so the new node lands in
    // its parent's list.
    CompositeNodeData data = std::move(_stack.top());
    _stack.pop();
    std::shared_ptr<BehaviourTreeNode> node;
    if (data.Type == CompositeNodeType::Sequence) {
        node = std::make_shared<BehaviourTreeSequenceNode>(std::move(data.Nodes));
    } else {
        node = std::make_shared<BehaviourTreeSelectorNode>(std::move(data.Nodes));
    }
    AddNodeToTopComposite(std::move(node));
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Do(BehaviourTreeActionNode::Action action) {
    AddNodeToTopComposite(std::make_shared<BehaviourTreeActionNode>(std::move(action)));
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::If(std::function<bool()> condition) {
    return Do([condition = std::move(condition)] {
        // An empty std::function tests false, so it is never called, which would throw.
        return condition && condition() ? BehaviourTreeNodeStatus::Succes : BehaviourTreeNodeStatus::Failure;
    });
}

BehaviourTreeBuilder& BehaviourTreeBuilder::IfNot(std::function<bool()> condition) {
    return Do([condition = std::move(condition)] {
        // Emptiness is tested apart from the negation; otherwise a missing condition would count
        // as one that does not hold.
        return condition && !condition() ? BehaviourTreeNodeStatus::Succes : BehaviourTreeNodeStatus::Failure;
    });
}

BehaviourTree BehaviourTreeBuilder::Build() const {
    if (!_root) {
        throw InvalidOperationException("An error occurred when building the behavior tree");
    }
    // Shares the root instead of copying nodes, so trees from repeated Build calls run the same
    // ones.
    return BehaviourTree(_root);
}

void BehaviourTreeBuilder::AddNodeToTopComposite(std::shared_ptr<BehaviourTreeNode> node) {
    if (!_stack.empty()) {
        _stack.top().Nodes.push_back(std::move(node));
        return;
    }
    // Do(a).Do(b) with nothing open makes a the root and throws on b.
    if (_root) {
        throw InvalidOperationException("There is no composite node available for adding");
    }
    _root = std::move(node);
}

}  // namespace Gantry
