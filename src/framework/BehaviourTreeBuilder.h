#pragma once
// Assembles a behaviour tree from nested calls:
//
//     auto tree = BehaviourTreeBuilder()
//                     .Selector()
//                         .Sequence().If(seesEnemy).Do(attack).End()
//                         .Do(patrol)
//                     .End()
//                     .Build();
//
// Misuse throws InvalidOperationException: End with nothing open, a second
// top-level node, or Build without a root. End closes the composite before it
// adds it, so a composite that cannot be added is dropped. Build ignores
// composites still open.
#include <functional>
#include <memory>
#include <stack>
#include <vector>

#include "framework/BehaviourTree.h"
#include "framework/BehaviourTreeActionNode.h"
#include "framework/BehaviourTreeNode.h"

namespace Gantry {

class BehaviourTreeBuilder {
public:
    enum class CompositeNodeType { Selector = 0, Sequence = 1 };

    struct CompositeNodeData {
        CompositeNodeType Type;
        std::vector<std::shared_ptr<BehaviourTreeNode>> Nodes;
    };

    BehaviourTreeBuilder& Selector();
    BehaviourTreeBuilder& Sequence();
    BehaviourTreeBuilder& End();
    BehaviourTreeBuilder& Do(BehaviourTreeActionNode::Action action);
    // Succes when `condition` holds; Failure when it does not or is empty.
    BehaviourTreeBuilder& If(std::function<bool()> condition);
    // Succes when `condition` does not hold; Failure when it does or is empty.
    BehaviourTreeBuilder& IfNot(std::function<bool()> condition);

    BehaviourTree Build() const;

private:
    void AddNodeToTopComposite(std::shared_ptr<BehaviourTreeNode> node);

    std::shared_ptr<BehaviourTreeNode> _root;
    std::stack<CompositeNodeData, std::vector<CompositeNodeData>> _stack;
};

}  // namespace Gantry
