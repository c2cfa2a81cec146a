#include "engine/content/SpriteFieldKind.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine {
namespace {

// Texture regions belong to textures the application makes, so content names shapes only.
const EnumNames<Sprite::Kind> ShapeNames{{"solid", Sprite::Kind::Solid},
                                         {"roundedRect", Sprite::Kind::RoundedRect},
                                         {"circle", Sprite::Kind::Circle},
                                         {"gradient", Sprite::Kind::Gradient}};

Sprite::Kind ReadShape(const nlohmann::json& json, ReadContext& context) {
    std::string name;
    detail::ReadValue(json, context, name);
    if (const Sprite::Kind* shape = ShapeNames.Find(name)) {
        return *shape;
    }
    context.Fail("unknown shape '" + name + "', expected one of " + ShapeNames.List());
}

}  // namespace

Sprite FieldKind<Sprite>::Read(const nlohmann::json& json, ReadContext& context) const {
    Sprite sprite;
    if (!json.is_object()) {
        sprite.Shape = ReadShape(json, context);
        return sprite;
    }
    detail::CheckMembers(json, context,
                         [](const std::string& name) { return name == "shape" || name == "cornerRadius"; });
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
    return sprite;
}

}  // namespace Engine
