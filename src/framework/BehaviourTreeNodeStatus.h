/*
 * Defines the result a tree node returns from a run, with its text form.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace Gantry {

enum class BehaviourTreeNodeStatus : int32_t {
    Failure = 0,
    Succes = 1,
    Running = 2,
};

constexpr std::string_view ToString(BehaviourTreeNodeStatus status) {
    switch (status) {
        case BehaviourTreeNodeStatus::Failure:
            return "Failure";
        case BehaviourTreeNodeStatus::Succes:
            return "Succes";
        case BehaviourTreeNodeStatus::Running:
            return "Running";
    }
    // Reached only by a value cast from outside the enumerators; yields an empty view.
    return {};
}

}  // namespace Gantry
