#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The authored names of an enum's values, for fields that hold the enum:
//   inline const EnumNames<Team> TeamNames{{"Red", Team::Red}, {"Blue", Team::Blue}};
//   description.Field("team", &Unit::_team, TeamNames);
// The table must outlive the registry that uses it (a namespace-scope constant).
template <class E>
class EnumNames {
public:
    EnumNames(std::initializer_list<std::pair<std::string_view, E>> entries) {
        for (const auto& [name, value] : entries) {
            _entries.emplace_back(std::string(name), value);
        }
    }

    const E* Find(std::string_view name) const {
        for (const auto& entry : _entries) {
            if (entry.first == name) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    // Every name with its value, in the order given.
    const std::vector<std::pair<std::string, E>>& Entries() const { return _entries; }

    // "Red, Blue": for error messages.
    std::string List() const {
        std::string list;
        for (const auto& entry : _entries) {
            list += list.empty() ? entry.first : ", " + entry.first;
        }
        return list;
    }

private:
    std::vector<std::pair<std::string, E>> _entries;
};

}  // namespace Engine
