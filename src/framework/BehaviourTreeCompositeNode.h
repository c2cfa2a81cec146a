#pragma once
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <vector>

#include "framework/BehaviourTreeNode.h"

namespace Gantry {

// A node with an ordered list of children, copied from what it is given. A
// child may be shared by several parents.
class BehaviourTreeCompositeNode : public BehaviourTreeNode {
public:
    using NodePointer = std::shared_ptr<BehaviourTreeNode>;

    explicit BehaviourTreeCompositeNode(std::vector<NodePointer> nodes) : _nodes(std::move(nodes)) {}
    template <std::ranges::input_range Range>
    requires std::convertible_to<std::ranges::range_reference_t<Range>, NodePointer>
    explicit BehaviourTreeCompositeNode(Range&& nodes)
        : _nodes(std::ranges::begin(nodes), std::ranges::end(nodes)) {}

    std::span<const NodePointer> Nodes() const { return _nodes; }

private:
    std::vector<NodePointer> _nodes;
};

}  // namespace Gantry
