/*
 * Checks behaviour trees on two levels: composite nodes built directly from child lists, and trees
 * assembled through the fluent builder. Logging leaves and counters show which children ran, since
 * a status alone cannot tell a skipped child from an executed one. Builder calls open a composite,
 * add leaves to it and close it with End; Build then hands over a tree that can be executed
 * repeatedly. Because the built tree does not expose its status, StatusThroughTree derives it from
 * which follow-up action ran. The remaining tests cover wrong call orders and their messages.
 */
#include "framework/BehaviourTreeBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/BehaviourTreeSelectorNode.h"
#include "framework/BehaviourTreeSequenceNode.h"
#include "framework/InvalidOperationException.h"
#include "framework/InvalidOperationMessage.h"

namespace {

using Gantry::BehaviourTreeActionNode;
using Gantry::BehaviourTreeBuilder;
using Gantry::BehaviourTreeNode;
using Gantry::BehaviourTreeSelectorNode;
using Gantry::BehaviourTreeSequenceNode;
using Gantry::InvalidOperationException;
using Status = Gantry::BehaviourTreeNodeStatus;
using Log = std::vector<std::string>;

// A leaf that logs its name and returns a fixed status.
std::shared_ptr<BehaviourTreeNode> Leaf(Log& log, std::string name, Status status) {
    // The log is captured by reference and must outlive the node, while name and status are copied
    // because the action runs after this function has returned.
    return std::make_shared<BehaviourTreeActionNode>([&log, name, status] {
        log.push_back(name);
        return status;
    });
}

TEST(BehaviourTreeComposites, StopAtTheFirstChildThatDecides) {
    struct Case {
        const char* Name;
        bool IsSelector;
        std::vector<Status> Children;
        Status Expected;
        std::size_t Ran;
    };
    // Ran is the number of children executed, not the number supplied. A selector given Failure,
    // Running, Succes stops at the second, so Ran is 2 and the third never logs. With no children
    // a selector fails and a sequence succeeds.
    const Case cases[] = {
        {"empty selector", true, {}, Status::Failure, 0},
        {"empty sequence", false, {}, Status::Succes, 0},
        {"selector, all fail", true, {Status::Failure, Status::Failure}, Status::Failure, 2},
        {"selector, first succeeds", true, {Status::Succes, Status::Failure}, Status::Succes, 1},
        {"selector, running stops it",
         true,
         {Status::Failure, Status::Running, Status::Succes},
         Status::Running,
         2},
        {"sequence, all succeed", false, {Status::Succes, Status::Succes}, Status::Succes, 2},
        {"sequence, failure stops it",
         false,
         {Status::Succes, Status::Failure, Status::Succes},
         Status::Failure,
         2},
        {"sequence, running stops it", false, {Status::Running, Status::Succes}, Status::Running, 1},
    };
    for (const Case& c : cases) {
        Log log;
        std::vector<std::shared_ptr<BehaviourTreeNode>> children;
        // Each leaf logs its own index, so the length of the log is the count of executed
        // children.
        for (std::size_t i = 0; i < c.Children.size(); ++i) {
            children.push_back(Leaf(log, std::to_string(i), c.Children[i]));
        }
        std::shared_ptr<BehaviourTreeNode> node;
        if (c.IsSelector) {
            node = std::make_shared<BehaviourTreeSelectorNode>(children);
        } else {
            node = std::make_shared<BehaviourTreeSequenceNode>(children);
        }
        EXPECT_EQ(node->Execute(), c.Expected) << c.Name;
        EXPECT_EQ(log.size(), c.Ran) << c.Name;
    }
}

TEST(BehaviourTreeComposites, CopyTheirChildrenFromAnySequence) {
    Log log;
    std::vector<std::shared_ptr<BehaviourTreeNode>> children = {Leaf(log, "a", Status::Succes)};
    BehaviourTreeSequenceNode node(children);
    // Added after construction: the node must still hold one child, which shows that it keeps its
    // own list rather than a view of the caller's vector.
    children.push_back(Leaf(log, "b", Status::Failure));
    EXPECT_EQ(node.Nodes().size(), 1u);

    const std::shared_ptr<BehaviourTreeNode> array[] = {Leaf(log, "c", Status::Failure),
                                                        Leaf(log, "d", Status::Succes)};
    BehaviourTreeSelectorNode fromArray(array);
    EXPECT_EQ(fromArray.Execute(), Status::Succes);
    EXPECT_EQ(log, (Log{"c", "d"}));
}

TEST(BehaviourTreeActionNode, WithoutAFunctionFails) {
    EXPECT_EQ(BehaviourTreeActionNode(nullptr).Execute(), Status::Failure);
}

// A built tree drops its root's status, so it is read through the tree itself:
// a selector runs its fallback only after a failure, a sequence its follow-up
// only after a success, and neither runs after Running.
template <class AddSubtree>
Status StatusThroughTree(AddSubtree addSubtree) {
    bool failed = false;
    bool succeeded = false;
    BehaviourTreeBuilder selector;
    // The subtree is added to the selector just opened, and the probing Do below must land in that
    // same selector. This works only if addSubtree closes every composite it opens. The callback
    // runs once per probing tree, so side effects in its leaves happen twice.
    addSubtree(selector.Selector());
    selector.Do([&] {
        failed = true;
        return Status::Succes;
    });
    selector.End().Build().Execute();
    BehaviourTreeBuilder sequence;
    addSubtree(sequence.Sequence());
    sequence.Do([&] {
        succeeded = true;
        return Status::Succes;
    });
    sequence.End().Build().Execute();
    // Both flags set would mean the subtree failed in one tree and succeeded in the other, so its
    // status would not be repeatable. Neither set is read as Running.
    EXPECT_FALSE(failed && succeeded);
    return failed ? Status::Failure : succeeded ? Status::Succes : Status::Running;
}

TEST(BehaviourTreeBuilder, GuardedSequenceRunsTheActionOnlyWhenTheConditionHolds) {
    for (bool condition : {true, false}) {
        for (Status actionStatus : {Status::Succes, Status::Running, Status::Failure}) {
            SCOPED_TRACE(std::string(condition ? "condition holds, " : "condition fails, ") +
                         std::string(ToString(actionStatus)));
            int actions = 0;
            Status status = StatusThroughTree([&](BehaviourTreeBuilder& builder) {
                builder.Sequence()
                    .If([&] { return condition; })
                    .Do([&] {
                        ++actions;
                        return actionStatus;
                    })
                    .End();
            });
            // A failed condition ends the sequence with Failure whatever the action would have
            // returned; otherwise the action's own status passes through unchanged.
            EXPECT_EQ(status, condition ? actionStatus : Status::Failure);
            EXPECT_EQ(actions, condition ? 2 : 0);  // once per probing tree
        }
    }
}

TEST(BehaviourTreeBuilder, ConditionLeavesSucceedOrFail) {
    struct Case {
        const char* Name;
        bool Negated;
        std::function<bool()> Condition;
        Status Expected;
    };
    // A missing condition fails in both forms: IfNot does not turn the absent result into a
    // success, as it does with a condition returning false.
    const Case cases[] = {
        {"If true", false, [] { return true; }, Status::Succes},
        {"If false", false, [] { return false; }, Status::Failure},
        {"If without a condition", false, nullptr, Status::Failure},
        {"IfNot true", true, [] { return true; }, Status::Failure},
        {"IfNot false", true, [] { return false; }, Status::Succes},
        {"IfNot without a condition", true, nullptr, Status::Failure},
    };
    for (const Case& c : cases) {
        Status status = StatusThroughTree([&](BehaviourTreeBuilder& builder) {
            if (c.Negated) {
                builder.IfNot(c.Condition);
            } else {
                builder.If(c.Condition);
            }
        });
        EXPECT_EQ(status, c.Expected) << c.Name;
    }
}

TEST(BehaviourTreeBuilder, RunningChildEndsTheSelectorsRunAndEachRunStartsFromTheRoot) {
    Log log;
    auto tree = BehaviourTreeBuilder()
                    .Selector()
                    .Do([&] {
                        log.push_back("f");
                        return Status::Running;
                    })
                    .Do([&] {
                        log.push_back("g");
                        return Status::Succes;
                    })
                    .End()
                    .Build();
    tree.Execute();
    tree.Execute();
    // Running from the first leaf stops the selector before the second, so "g" never appears. The
    // second Execute asks the first leaf again, which gives two "f" entries.
    EXPECT_EQ(log, (Log{"f", "f"}));
}

TEST(BehaviourTreeBuilder, MisuseThrowsItsMessage) {
    struct Case {
        const char* Name;
        std::function<void(BehaviourTreeBuilder&)> Misuse;
        const char* Message;
    };
    auto leaf = [] { return Status::Succes; };
    // The messages separate three states. End needs an open composite, so two opened and three
    // closed fails on the third. A new node needs an open composite or a free root, so a second
    // top-level node is refused. Build needs a finished root, which a still open Sequence does not
    // provide.
    const Case cases[] = {
        {"End on a fresh builder", [](BehaviourTreeBuilder& b) { b.End(); },
         "Attempting to end an unopened composite node"},
        {"one End too many", [](BehaviourTreeBuilder& b) { b.Sequence().Selector().End().End().End(); },
         "Attempting to end an unopened composite node"},
        {"a second top-level leaf", [&](BehaviourTreeBuilder& b) { b.Do(leaf).Do(leaf); },
         "There is no composite node available for adding"},
        {"a second top-level composite",
         [&](BehaviourTreeBuilder& b) { b.Sequence().End().Selector().End(); },
         "There is no composite node available for adding"},
        {"Build on a fresh builder", [](BehaviourTreeBuilder& b) { b.Build(); },
         "An error occurred when building the behavior tree"},
        {"Build with the only composite still open",
         [&](BehaviourTreeBuilder& b) { b.Sequence().Do(leaf).Build(); },
         "An error occurred when building the behavior tree"},
    };
    for (const Case& c : cases) {
        BehaviourTreeBuilder builder;
        EXPECT_EQ(InvalidOperationMessage([&] { c.Misuse(builder); }), c.Message) << c.Name;
    }
}

TEST(BehaviourTreeBuilder, FirstTopLevelNodeStaysTheRootAfterASecondIsRefused) {
    Log log;
    BehaviourTreeBuilder builder;
    builder.Do([&] {
        log.push_back("a");
        return Status::Succes;
    });
    EXPECT_THROW(builder.Do([&] {
        log.push_back("b");
        return Status::Succes;
    }),
                 InvalidOperationException);
    // The refused composite was already closed, so nothing is left open.
    EXPECT_THROW(builder.Sequence().End(), InvalidOperationException);
    // The message matters here: had the refused Sequence stayed on the stack of open composites,
    // this End would report that nothing is available for adding.
    EXPECT_EQ(InvalidOperationMessage([&] { builder.End(); }),
              "Attempting to end an unopened composite node");
    builder.Build().Execute();
    EXPECT_EQ(log, Log{"a"});
}

TEST(BehaviourTreeBuilder, BuildLeavesOutCompositesStillOpen) {
    Log log;
    BehaviourTreeBuilder builder;
    builder.Sequence().Do([&] {
        log.push_back("in tree");
        return Status::Succes;
    });
    // End closes the Sequence and makes it the root. Opening the Selector afterwards raises
    // nothing, because a composite is attached, or refused, only when its own End is called. Build
    // therefore succeeds and "still open" is never executed.
    builder.End().Selector().Do([&] {
        log.push_back("still open");
        return Status::Succes;
    });
    builder.Build().Execute();
    EXPECT_EQ(log, Log{"in tree"});
}

TEST(BehaviourTreeBuilder, ExceptionsOfALeafPassThroughExecute) {
    // The explicit return type is required: a lambda that only throws would be deduced as
    // returning void and could not serve as an action.
    auto tree =
        BehaviourTreeBuilder().Do([]() -> Status { throw std::runtime_error("leaf failed"); }).Build();
    EXPECT_THROW(tree.Execute(), std::runtime_error);
}

}  // namespace
