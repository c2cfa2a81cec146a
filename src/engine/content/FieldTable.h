#pragma once
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BuiltObjects.h"
#include "engine/content/ContentNeed.h"

namespace Engine {

class ReadContext;

// Sets one decoded field on an object of the described type (a component or
// an asset, seen through its base `Base`).
template <class Base>
using FieldApplier = std::function<void(Base&, const BuiltObjects&)>;

// The authored fields of one registered type, in the order they were
// described; fields are applied in that order, whatever the file's order.
template <class Base>
class FieldTable {
public:
    // Bounds of every number in a field (each element of a list or vector).
    struct NumberRange {
        double Min = 0.0;
        double Max = 0.0;
    };
    struct Entry {
        std::string Name;
        bool Required = false;
        bool NonEmpty = false;  // a list that must hold at least one element
        std::optional<NumberRange> Range;
        // For template references: what each named template's root must carry.
        std::optional<ContentNeed> RootNeed;
        std::function<FieldApplier<Base>(const nlohmann::json&, ReadContext&)> Read;
    };
    // A check of a whole loaded asset, after its fields were set; it fails
    // through the context, entering the field it blames.
    using Check = std::function<void(const Base&, ReadContext&)>;

    void Add(Entry entry);
    Entry& Last() { return _entries.back(); }
    const std::vector<Entry>& Entries() const { return _entries; }

    // Components that a component of this type needs beside it or below it.
    std::vector<ContentNeed> Needs;
    // Groups of fields of which at least one must be given.
    std::vector<std::vector<std::string>> OneOf;
    // Whole-asset checks (assets only).
    std::vector<Check> Checks;

    // Reads the members of `object` into appliers, one per field present.
    // Members named in `reserved` belong to the caller; any other member that
    // names no field is an error. Errors are recorded in the context.
    void Read(const nlohmann::json& object, std::initializer_list<std::string_view> reserved,
              ReadContext& context, std::vector<FieldApplier<Base>>& out) const;

private:
    std::vector<Entry> _entries;
};

class Asset;
class Component;
extern template class FieldTable<Asset>;
extern template class FieldTable<Component>;

}  // namespace Engine
