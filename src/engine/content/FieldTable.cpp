#include "engine/content/FieldTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"
#include "engine/core/Assert.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class Base>
void FieldTable<Base>::Add(Entry entry) {
    auto same = [&](const Entry& e) { return e.Name == entry.Name; };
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
            out.push_back(entry.Read(*member, context));
        });
    }
    detail::CheckMembers(object, context, [&](const std::string& name) {
        return std::find(reserved.begin(), reserved.end(), name) != reserved.end() ||
               std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Name == name; });
    });
}

template class FieldTable<Asset>;
template class FieldTable<Component>;

}  // namespace Engine
