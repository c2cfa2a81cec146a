#pragma once
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BuiltObjects.h"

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
    struct Entry {
        std::string Name;
        bool Required = false;
        bool NonEmpty = false;  // a list that must hold at least one element
        std::function<FieldApplier<Base>(const nlohmann::json&, ReadContext&)> Read;
    };

    void Add(Entry entry);
    Entry& Last() { return _entries.back(); }
    const std::vector<Entry>& Entries() const { return _entries; }

    // Reads the members of `object` into appliers, one per field present.
    // Members named in `reserved` belong to the caller; any other member that
    // names no field is an error. Errors are recorded in the context.
    void Read(const nlohmann::json& object, std::initializer_list<std::string_view> reserved, ReadContext& context,
              std::vector<FieldApplier<Base>>& out) const;

private:
    std::vector<Entry> _entries;
};

class Asset;
class Component;
extern template class FieldTable<Asset>;
extern template class FieldTable<Component>;

}  // namespace Engine
