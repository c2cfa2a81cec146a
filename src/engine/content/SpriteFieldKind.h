#pragma once
// How a UI sprite is authored: a shape name ("solid", "circle", "gradient",
// "roundedRect") or an object {"shape": "roundedRect", "cornerRadius": 24}
// (corner radius in canvas units, for rounded rectangles).
#include <nlohmann/json_fwd.hpp>

#include "engine/content/FieldKind.h"
#include "engine/ui/Sprite.h"

namespace Engine {

template <>
struct FieldKind<Sprite> {
    using Decoded = Sprite;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const;
    const Sprite& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

}  // namespace Engine
