/*
 * Decodes a sprite from a shape name or an object, and builds the vector path that a polygon
 * needs. The shape is read first, since it decides whether points are required or forbidden. Most
 * failures throw and end the read, but bad points are recorded one by one, so a polygon can come
 * back without a path while the context holds the errors.
 */
#include "engine/content/SpriteFieldKind.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine {
namespace {

// Texture regions belong to textures the application makes, so content names shapes only.
const EnumNames<Sprite::Kind> ShapeNames{{"solid", Sprite::Kind::Solid},
                                         {"roundedRect", Sprite::Kind::RoundedRect},
                                         {"circle", Sprite::Kind::Circle},
                                         {"gradient", Sprite::Kind::Gradient},
                                         {"polygon", Sprite::Kind::Polygon}};

Sprite::Kind ReadShape(const nlohmann::json& json, ReadContext& context) {
    std::string name;
    detail::ReadValue(json, context, name);
    if (const Sprite::Kind* shape = ShapeNames.Find(name)) {
        return *shape;
    }
    context.Fail("unknown shape '" + name + "', expected one of " + ShapeNames.List());
}

std::shared_ptr<const VectorPath> ReadPath(const nlohmann::json& json, ReadContext& context) {
    std::vector<Vector2> points;
    detail::ReadElements(json, context, [&](const nlohmann::json& element) {
        Vector2 point{0.0f};
        detail::ReadValue(element, context, point);
        points.push_back(point);
    });
    // A point that fails to read is not pushed: five elements with one bad leave four points.
    // Building a path from those could blame the outline for an error already recorded, so the
    // read stops here without a second message.
    if (points.size() != json.size()) {
        return nullptr;  // the bad points are reported already
    }
    std::string error;
    // The points are moved away here, so their count has to be compared before. A null result
    // means they make no valid path, and `error` holds the reason.
    std::shared_ptr<const VectorPath> path = VectorPath::Make(std::move(points), error);
    if (!path) {
        context.Fail(error);
    }
    return path;
}

}  // namespace

Sprite FieldKind<Sprite>::Read(const nlohmann::json& json, ReadContext& context) const {
    Sprite sprite;
    if (!json.is_object()) {
        sprite.Shape = ReadShape(json, context);
        // The short form has no place for points, so the bare name "polygon" can never be
        // complete.
        if (sprite.Shape == Sprite::Kind::Polygon) {
            context.Fail("a polygon needs its \"points\"");
        }
        return sprite;
    }
    detail::CheckMembers(json, context, [](const std::string& name) {
        return name == "shape" || name == "cornerRadius" || name == "points";
    });
    if (!json.contains("shape")) {
        context.Fail("a sprite needs a \"shape\"");
    }
    {
        auto inShape = context.Enter("shape");
        sprite.Shape = ReadShape(json.at("shape"), context);
    }
    if (json.contains("cornerRadius")) {
        auto inRadius = context.Enter("cornerRadius");
        detail::ReadValue(json.at("cornerRadius"), context, sprite.CornerRadius);
    }
    if (sprite.Shape == Sprite::Kind::Polygon) {
        // Checked before entering "points", so the error points at the sprite object, which lacks
        // the member.
        if (!json.contains("points")) {
            context.Fail("a polygon needs its \"points\"");
        }
        auto inPoints = context.Enter("points");
        sprite.Path = ReadPath(json.at("points"), context);
    } else if (json.contains("points")) {
        // Entered only to place the error at the member that does not belong.
        auto inPoints = context.Enter("points");
        context.Fail("only polygons have points");
    }
    return sprite;
}

}  // namespace Engine
