/*
 * Turns a JSON object into appliers for the described fields it holds, collecting errors in the
 * context as it goes. Entries are added first; Read then visits them in the order they were added
 * and runs each field's checks and reader under Recover, so that one bad field does not hide the
 * next. The one-of groups and the unknown members are checked after that. The range and root
 * checks walk the raw JSON, not the decoded value, so nested scopes can point at the exact element
 * to blame.
 */
#include "engine/content/FieldTable.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"
#include "engine/core/Assert.h"
#include "engine/scene/Component.h"

namespace Engine {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Every number in `json`, in its elements when it is a list and in its
// members when it is an object (a field authored inline), must lie in the
// range. Other values are left to the field's kind. Nesting is bounded by
// the parser.
template <class Range>
void CheckRange(const nlohmann::json& json, const Range& range, ReadContext& context) {
    if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = context.Enter(i);
            CheckRange(json[i], range, context);
        }
    } else if (json.is_object()) {
        for (const auto& member : json.items()) {
            auto scope = context.Enter(member.key());
            CheckRange(member.value(), range, context);
        }
    } else if (json.is_number()) {
        double value = json.get<double>();
        // Both bounds are allowed, and the negated form also rejects NaN. With a range of 0..1,
        // [0.5, 2] fails at index 1 with "2 is outside 0..1"; the throw ends the walk, so a field
        // reports its first bad number only.
        if (!(value >= range.Min && value <= range.Max)) {
            context.Fail(json.dump() + " is outside " + Number(range.Min) + ".." + Number(range.Max));
        }
    }
}

// Each template that the field names must carry the needed component on its root.
void CheckRoots(const nlohmann::json& json, const ContentNeed& need, ReadContext& context) {
    if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = context.Enter(i);
            CheckRoots(json[i], need, context);
        }
        return;
    }
    if (!json.is_string()) {
        return;
    }
    const std::string path = json.get<std::string>();
    const auto* named =
        dynamic_cast<const ContentTemplate*>(&context.Database().ReferenceTemplate(path, context));
    // The cast gives null when the reference is not a ContentTemplate, and the check is then
    // skipped.
    if (named != nullptr && !named->Provides(0, need, false)) {
        context.Fail("'" + path + "' has no " + detail::NeedName(context, need) + " on its root");
    }
}

}  // namespace

template <class Base>
void FieldTable<Base>::Add(Entry entry) {
    auto same = [&](const Entry& e) { return e.Name == entry.Name; };
    // A repeated name is a mistake in the program, not in content: Recover catches ContentError
    // only, so this logic_error passes through it.
    if (std::any_of(_entries.begin(), _entries.end(), same)) {
        throw std::logic_error("field '" + entry.Name + "' is described twice");
    }
    _entries.push_back(std::move(entry));
}

template <class Base>
void FieldTable<Base>::Read(const nlohmann::json& object, std::initializer_list<std::string_view> reserved,
                            ReadContext& context, std::vector<FieldApplier<Base>>& out) const {
    VOLLEY_ASSERT(object.is_object(),
                  "FieldTable::Read takes a JSON object: check the value's shape before reading its fields");
    for (const Entry& entry : _entries) {
        // Entered before the lookup, so that a missing field is reported at the pointer it would
        // have had.
        auto scope = context.Enter(entry.Name);
        auto member = object.find(entry.Name);
        if (member == object.end()) {
            if (entry.Required) {
                context.Record(context.Error("required field is missing"));
            }
            continue;
        }
        context.Recover([&] {
            if (entry.NonEmpty && member->is_array() && member->empty()) {
                context.Fail("must not be empty");
            }
            if (entry.Range) {
                CheckRange(*member, *entry.Range, context);
            }
            // A range or reader failure throws before this line and adds no applier. A root
            // failure comes after it: the applier stays in `out` and only the recorded error
            // tells.
            out.push_back(entry.Read(*member, context));
            if (entry.RootNeed) {
                CheckRoots(*member, *entry.RootNeed, context);
            }
        });
    }
    // A member that is present but failed to read still counts as given. The error is placed at
    // the group's first name, so a group must not be empty; for {"a", "b"} the text reads "give
    // 'a' or 'b'".
    for (const auto& group : OneOf) {
        auto given = [&](const std::string& name) { return object.contains(name); };
        if (!std::any_of(group.begin(), group.end(), given)) {
            std::string names;
            for (const std::string& name : group) {
                names += (names.empty() ? "'" : " or '") + name + "'";
            }
            auto scope = context.Enter(group.front());
            context.Record(context.Error("required field is missing (give " + names + ")"));
        }
    }
    detail::CheckMembers(object, context, [&](const std::string& name) {
        return std::find(reserved.begin(), reserved.end(), name) != reserved.end() ||
               std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Name == name; });
    });
}

// The member definitions live in this source file, so a table for another base type needs its own
// instantiation here.
template class FieldTable<Asset>;
template class FieldTable<Component>;

}  // namespace Engine
