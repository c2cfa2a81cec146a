#pragma once
// The value readers behind the built-in field kinds, for field kinds written
// outside the engine (a struct authored inline, field by field): the same
// shapes, the same messages, the failure recorded at the same JSON pointer.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine {

// Reads a bool, int, float, string, vector, colour or Euler-angle quaternion.
template <class V>
requires requires(const nlohmann::json& json, ReadContext& context, V& out) {
    detail::ReadValue(json, context, out);
}
void ReadFieldValue(const nlohmann::json& json, ReadContext& context, V& out) {
    detail::ReadValue(json, context, out);
}

// Records an "unknown field" error for each member of `object` that `known`
// rejects.
inline void CheckFieldMembers(const nlohmann::json& object, ReadContext& context,
                              const std::function<bool(const std::string&)>& known) {
    detail::CheckMembers(object, context, known);
}

}  // namespace Engine
