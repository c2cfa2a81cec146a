#pragma once
// How a renderer's mesh is authored: a shape name ("box", "sphere",
// "cylinder", "capsule", "plane", "quad", "cone", "frustum", "wedge", "ramp")
// or an object {"shape": "frustum", "segments": 4, "top": 0.7}. "segments"
// (3 to 32) is read for cones and frusta, "top" (0 to 1) for frusta only;
// naming either for another shape is an error, as is a value out of range.
#include <nlohmann/json_fwd.hpp>

#include "engine/content/FieldKind.h"
#include "engine/render/MeshShape.h"

namespace Engine {

template <>
struct FieldKind<MeshShape> {
    using Decoded = MeshShape;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const;
    const MeshShape& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

}  // namespace Engine
