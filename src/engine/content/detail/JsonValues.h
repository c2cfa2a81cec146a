#pragma once
// Readers of authored values from JSON, shared by every field kind. Each
// fails through the context (file and JSON pointer) when the value has the
// wrong shape. Kept out of line so that field descriptions need only the
// JSON forward declarations.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>

#include "engine/core/Math.h"

namespace Engine {

class Asset;
struct ContentNeed;
class ReadContext;
class Template;

namespace detail {

void ReadValue(const nlohmann::json& json, ReadContext& context, bool& out);
void ReadValue(const nlohmann::json& json, ReadContext& context, int& out);
void ReadValue(const nlohmann::json& json, ReadContext& context, float& out);
void ReadValue(const nlohmann::json& json, ReadContext& context, std::string& out);
void ReadValue(const nlohmann::json& json, ReadContext& context, Vector2& out);
void ReadValue(const nlohmann::json& json, ReadContext& context, Vector3& out);
// An RGBA colour or any four numbers: [r, g, b], [r, g, b, a], "#rrggbb" or
// "#rrggbbaa"; alpha is 1 when not given.
void ReadValue(const nlohmann::json& json, ReadContext& context, Vector4& out);
// Euler angles in degrees, [x, y, z].
void ReadValue(const nlohmann::json& json, ReadContext& context, Quaternion& out);

// Calls `read` for each element of an array, inside the element's pointer.
// An element that fails is recorded and the others are still read.
void ReadElements(const nlohmann::json& json, ReadContext& context,
                  const std::function<void(const nlohmann::json&)>& read);

// Records an "unknown field" error for each member of `object` that `known`
// rejects.
void CheckMembers(const nlohmann::json& object, ReadContext& context,
                  const std::function<bool(const std::string&)>& known);

// Object references: the build slot of the object at the path.
int ReadObjectPath(const nlohmann::json& json, ReadContext& context, std::string& path);
// For messages: the registered name of a component or asset type, else its
// C++ name (an unregistered base class).
std::string TypeName(const ReadContext& context, const std::type_info& type);
// For messages: the registered name of a needed component, else its description.
std::string NeedName(const ReadContext& context, const ContentNeed& need);

// An asset file that must pass `matches` (its type check); otherwise the
// field fails naming the file's type and `wanted`.
const Asset& ReadAssetReference(const nlohmann::json& json, ReadContext& context,
                                const std::type_info& wanted, bool (*matches)(const Asset&));
const Template& ReadTemplateReference(const nlohmann::json& json, ReadContext& context);

}  // namespace detail
}  // namespace Engine
