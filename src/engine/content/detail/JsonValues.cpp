/*
 * Converts JSON values to engine types, checking the shape before converting and failing through
 * the context on a mismatch. Vectors, colours and rotations are built on the float reader, with
 * each array index entered so an error points at the exact element. Lists and member checks record
 * their errors and carry on, while a single bad value ends its own read. References are read as a
 * path string first, then looked up through the context or its database.
 */
#include "engine/content/detail/JsonValues.h"

#include <cxxabi.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentNeed.h"
#include "engine/content/ReadContext.h"

namespace Engine::detail {

namespace {

// Never returns, so callers use the value after their check without an else. Only the JSON type is
// named: [1, 2, 3] given for a Vector2 reports "expected [x, y], found array".
[[noreturn]] void Expected(const nlohmann::json& json, ReadContext& context, const std::string& what) {
    context.Fail("expected " + what + ", found " + std::string(json.type_name()));
}

// Writes N floats in a row from `out`; callers pass the address of x and rely on the other
// components following it. If element 1 fails, element 0 has already been written.
template <int N>
void ReadNumbers(const nlohmann::json& json, ReadContext& context, float* out, const char* shape) {
    if (!json.is_array() || json.size() != N) {
        Expected(json, context, shape);
    }
    for (int i = 0; i < N; ++i) {
        // Must stay alive until the element is read, so that a failure carries its index.
        auto scope = context.Enter(static_cast<std::size_t>(i));
        ReadValue(json[static_cast<std::size_t>(i)], context, out[i]);
    }
}

// Takes both cases and gives -1 for anything else: 'b' is 98 - 97 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr const char* ColourShape = "a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\"";

Vector4 ReadHexColour(const std::string& text, ReadContext& context) {
    // One '#' plus three or four pairs of digits. The odd length also guarantees that text[i + 1]
    // exists in the loop below.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        context.Fail("'" + text + "' is not " + ColourShape);
    }
    // Starts at 1 so that alpha keeps that value for "#rrggbb", where the loop writes channels 0
    // to 2 only.
    Vector4 colour{1.0f};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            context.Fail("'" + text + "' is not " + ColourShape);
        }
        // In "#ff8000" the second pair gives 8 * 16 + 0 = 128, so green is 128 / 255, about 0.502;
        // "ff" gives exactly 1.
        colour[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return colour;
}

}  // namespace

void ReadValue(const nlohmann::json& json, ReadContext& context, bool& out) {
    if (!json.is_boolean()) {
        Expected(json, context, "true or false");
    }
    out = json.get<bool>();
}

void ReadValue(const nlohmann::json& json, ReadContext& context, int& out) {
    // True for signed and unsigned integers but not for floating-point values, so 3.0 is refused
    // even though it is whole.
    if (!json.is_number_integer()) {
        Expected(json, context, "an integer");
    }
    // The parser stores non-negative integers as unsigned, and they must be compared that way:
    // read as int64, 18446744073709551615 would wrap to -1 and seem to fit.
    bool fits = json.is_number_unsigned()
                    ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : json.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          json.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        context.Fail(json.dump() + " is out of the range of an integer");
    }
    out = json.get<int>();
}

void ReadValue(const nlohmann::json& json, ReadContext& context, float& out) {
    if (!json.is_number()) {
        Expected(json, context, "a number");
    }
    double value = json.get<double>();
    // Compared as a double before narrowing, since 1e39 has no float to convert to. Integers are
    // accepted too.
    if (std::abs(value) > FLT_MAX) {
        context.Fail(json.dump() + " is out of the range of a float");
    }
    out = static_cast<float>(value);
}

void ReadValue(const nlohmann::json& json, ReadContext& context, std::string& out) {
    if (!json.is_string()) {
        Expected(json, context, "a string");
    }
    out = json.get<std::string>();
}

void ReadValue(const nlohmann::json& json, ReadContext& context, Vector2& out) {
    ReadNumbers<2>(json, context, &out.x, "[x, y]");
}

void ReadValue(const nlohmann::json& json, ReadContext& context, Vector3& out) {
    ReadNumbers<3>(json, context, &out.x, "[x, y, z]");
}

void ReadValue(const nlohmann::json& json, ReadContext& context, Vector4& out) {
    // Numbers in a list are not held to 0..1 here, because a Vector4 need not be a colour; a field
    // that wants limits adds a Range.
    if (json.is_string()) {
        out = ReadHexColour(json.get<std::string>(), context);
    } else if (json.is_array() && json.size() == 3) {
        Vector3 rgb{};
        ReadValue(json, context, rgb);
        out = Vector4(rgb, 1.0f);
    } else if (json.is_array() && json.size() == 4) {
        ReadNumbers<4>(json, context, &out.x, ColourShape);
    } else {
        Expected(json, context, ColourShape);
    }
}

void ReadValue(const nlohmann::json& json, ReadContext& context, Quaternion& out) {
    // Read into a local first, so `out` stays untouched unless all three angles are valid.
    Vector3 degrees{};
    ReadNumbers<3>(json, context, &degrees.x, "Euler angles in degrees [x, y, z]");
    out = Math::Euler(degrees);
}

void ReadElements(const nlohmann::json& json, ReadContext& context,
                  const std::function<void(const nlohmann::json&)>& read) {
    if (!json.is_array()) {
        Expected(json, context, "a list");
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto scope = context.Enter(i);
        // Recover sits inside the index scope, so a recorded error still names its element. An
        // empty list passes without calling `read`; requiring an element is up to the field's
        // NonEmpty.
        context.Recover([&] { read(json[i]); });
    }
}

void CheckMembers(const nlohmann::json& object, ReadContext& context,
                  const std::function<bool(const std::string&)>& known) {
    for (const auto& member : object.items()) {
        if (!known(member.key())) {
            auto scope = context.Enter(member.key());
            // Recorded instead of thrown, so one pass reports every unknown member. The error is
            // built while the member's scope is open, which gives it the right pointer.
            context.Record(context.Error("unknown field '" + member.key() + "'"));
        }
    }
}

int ReadObjectPath(const nlohmann::json& json, ReadContext& context, std::string& path) {
    ReadValue(json, context, path);
    return context.FindObject(path);
}

std::string TypeName(const ReadContext& context, const std::type_info& type) {
    std::string name = context.Database().Components().NameOf(type);
    if (name.empty()) {
        name = context.Database().Assets().NameOf(type);
    }
    if (name.empty()) {
        int status = 0;
        // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On
        // failure the status is not 0 and the pointer is null, so the raw type name is used.
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
        name = status == 0 ? demangled.get() : type.name();
    }
    return name;
}

// Prefers the wording given with the need, then the registered name, as in "Canvas component".
// TypeName covers the rest, such as an unregistered base class.
std::string NeedName(const ReadContext& context, const ContentNeed& need) {
    if (!need.What.empty()) {
        return need.What;
    }
    std::string name = context.Database().Components().NameOf(*need.Wanted);
    return name.empty() ? TypeName(context, *need.Wanted) : name + " component";
}

const Asset& ReadAssetReference(const nlohmann::json& json, ReadContext& context,
                                const std::type_info& wanted, bool (*matches)(const Asset&)) {
    std::string path;
    ReadValue(json, context, path);
    const Asset& asset = context.Database().ReferenceAsset(path, context);
    // The test is a plain function pointer, so this one function serves every wanted asset type
    // without being a template.
    if (!matches(asset)) {
        context.Fail("'" + path + "' is a " + TypeName(context, typeid(asset)) + ", not a " +
                     TypeName(context, wanted));
    }
    return asset;
}

// Unlike an asset, a template needs no type test here; a component wanted on its root is a
// separate need, described with RootComponent.
const Template& ReadTemplateReference(const nlohmann::json& json, ReadContext& context) {
    std::string path;
    ReadValue(json, context, path);
    return context.Database().ReferenceTemplate(path, context);
}

}  // namespace Engine::detail
