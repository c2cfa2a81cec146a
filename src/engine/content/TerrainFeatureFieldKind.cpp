/*
 * Decodes terrain features, singly or as a list. The kind is read first, because it selects both
 * the members that are allowed and the ones that are required; a member that suits one kind is an
 * error on another. Values are checked against fixed limits as they are read, and the first
 * failure throws. The list reader bounds the count, then reads each element with the
 * single-feature reader under its index.
 */
#include "engine/content/TerrainFeatureFieldKind.h"

#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine {
namespace {

const EnumNames<TerrainFeature::Shape> ShapeNames{{"hill", TerrainFeature::Shape::Hill},
                                                  {"ridge", TerrainFeature::Shape::Ridge},
                                                  {"valley", TerrainFeature::Shape::Valley}};

// Limit of each coordinate on both sides of the origin: -1000 to 1000.
constexpr float Reach = 1000.0f;
constexpr std::size_t MaxPoints = 256;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void CheckRange(float value, float low, float high, ReadContext& context) {
    // Negated so that NaN fails too; the bounds themselves pass.
    if (!(value >= low && value <= high)) {
        context.Fail(Number(value) + " is outside " + Number(low) + ".." + Number(high));
    }
}

// Gives a reference into `json`, not a copy, so it must not outlive that value. Callers use it
// before entering the member, so a missing one is reported at the feature that lacks it.
const nlohmann::json& Member(const nlohmann::json& json, ReadContext& context, const char* name,
                             std::string_view kind) {
    if (!json.contains(name)) {
        context.Fail("a " + std::string(kind) + " needs \"" + name + "\"");
    }
    return json.at(name);
}

float ReadNumber(const nlohmann::json& json, ReadContext& context, const char* name, std::string_view kind,
                 float low, float high) {
    const nlohmann::json& value = Member(json, context, name, kind);
    // From here on, errors belong to the member: a radius of 0.5 on a hill is reported at "radius"
    // as "0.5 is outside 1..500".
    auto inMember = context.Enter(name);
    float out = 0.0f;
    detail::ReadValue(value, context, out);
    CheckRange(out, low, high, context);
    return out;
}

// The axes are checked in turn, and a point with both out of reach reports x only.
void CheckPoint(const Vector2& point, ReadContext& context) {
    CheckRange(point.x, -Reach, Reach, context);
    CheckRange(point.y, -Reach, Reach, context);
}

Vector2 ReadPoint(const nlohmann::json& json, ReadContext& context, const char* name, std::string_view kind) {
    const nlohmann::json& value = Member(json, context, name, kind);
    auto inMember = context.Enter(name);
    Vector2 point{0.0f};
    detail::ReadValue(value, context, point);
    CheckPoint(point, context);
    return point;
}

}  // namespace

TerrainFeature FieldKind<TerrainFeature>::Read(const nlohmann::json& json, ReadContext& context) const {
    if (!json.is_object()) {
        context.Fail("a terrain feature is an object with a \"kind\" (hill, ridge or valley)");
    }
    if (!json.contains("kind")) {
        context.Fail("a terrain feature needs a \"kind\": one of " + ShapeNames.List());
    }
    TerrainFeature feature;
    // Kept as text beside the enum, because later messages name the kind, as in "a ridge needs
    // "from"".
    std::string kind;
    {
        auto inKind = context.Enter("kind");
        detail::ReadValue(json.at("kind"), context, kind);
        const TerrainFeature::Shape* shape = ShapeNames.Find(kind);
        // Still inside the scope of "kind", so the error points there; the null test has to
        // precede the dereference below.
        if (shape == nullptr) {
            context.Fail("unknown terrain feature '" + kind + "', expected one of " + ShapeNames.List());
        }
        feature.Kind = *shape;
    }
    // Reports members that the chosen kind does not have: "radius" passes on a hill but is unknown
    // on a ridge. "kind" is accepted here so that the lists below need not repeat it. Copying
    // `names` does not copy its elements; they live until the end of the call to `accept`, so the
    // lambda must not be kept beyond it.
    auto accept = [&](std::initializer_list<std::string_view> names) {
        detail::CheckMembers(json, context, [names](const std::string& name) {
            if (name == "kind") {
                return true;
            }
            for (std::string_view member : names) {
                if (member == name) {
                    return true;
                }
            }
            return false;
        });
    };
    switch (feature.Kind) {
        case TerrainFeature::Shape::Hill:
            accept({"at", "radius", "height"});
            feature.At = ReadPoint(json, context, "at", kind);
            feature.Radius = ReadNumber(json, context, "radius", kind, 1.0f, 500.0f);
            // The range is symmetric, so a negative height is valid here and for a ridge; a
            // valley's depth starts at 0 instead.
            feature.Height = ReadNumber(json, context, "height", kind, -100.0f, 100.0f);
            break;
        case TerrainFeature::Shape::Ridge:
            accept({"from", "to", "width", "height"});
            feature.From = ReadPoint(json, context, "from", kind);
            feature.To = ReadPoint(json, context, "to", kind);
            feature.Width = ReadNumber(json, context, "width", kind, 1.0f, 500.0f);
            feature.Height = ReadNumber(json, context, "height", kind, -100.0f, 100.0f);
            break;
        case TerrainFeature::Shape::Valley: {
            accept({"points", "width", "depth", "water"});
            const nlohmann::json& points = Member(json, context, "points", kind);
            {
                auto inPoints = context.Enter("points");
                // The shape is tested before the size, because an object has a size too. Two
                // points are the fewest that make a line.
                if (!points.is_array() || points.size() < 2 || points.size() > MaxPoints) {
                    context.Fail("a valley's points are a list of 2 to " + std::to_string(MaxPoints) +
                                 " [x, z] points");
                }
                for (std::size_t i = 0; i < points.size(); ++i) {
                    // Gives each point its own pointer, so a bad fourth point is reported at
                    // "points/3".
                    auto inPoint = context.Enter(i);
                    Vector2 point{0.0f};
                    detail::ReadValue(points[i], context, point);
                    CheckPoint(point, context);
                    feature.Points.push_back(point);
                }
            }
            feature.Width = ReadNumber(json, context, "width", kind, 1.0f, 500.0f);
            feature.Depth = ReadNumber(json, context, "depth", kind, 0.0f, 100.0f);
            // The one optional member of a valley; without it, the feature keeps its default water
            // value.
            if (json.contains("water")) {
                auto inWater = context.Enter("water");
                detail::ReadValue(json.at("water"), context, feature.Water);
            }
            break;
        }
    }
    return feature;
}

std::vector<TerrainFeature> FieldKind<std::vector<TerrainFeature>>::Read(const nlohmann::json& json,
                                                                         ReadContext& context) const {
    if (!json.is_array()) {
        context.Fail("the terrain's features are a list of hills, ridges and valleys");
    }
    // Tested before any element is read, so an overlong list gives this one error and no others.
    if (json.size() > MaxCount) {
        context.Fail("a terrain takes at most " + std::to_string(MaxCount) + " features, not " +
                     std::to_string(json.size()));
    }
    std::vector<TerrainFeature> features;
    const FieldKind<TerrainFeature> element;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Each feature's errors lie below its index. Nothing recovers between elements, so a
        // feature that throws ends the whole list.
        auto inFeature = context.Enter(i);
        features.push_back(element.Read(json[i], context));
    }
    return features;
}

}  // namespace Engine
