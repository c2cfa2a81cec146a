#pragma once
// How a shape of a terrain is authored: an object with a "kind",
//   {"kind": "hill",   "at": [x, z], "radius": 1..500, "height": -100..100}
//   {"kind": "ridge",  "from": [x, z], "to": [x, z], "width": 1..500, "height": -100..100}
//   {"kind": "valley", "points": [[x, z], ...] (2 to 256), "width": 1..500,
//    "depth": 0..100, "water": true | false (default false)}
// Each kind's fields are required and no others are accepted; positions lie
// within 1000 m of the terrain's centre.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/content/FieldKind.h"
#include "engine/terrain/TerrainFeature.h"

namespace Engine {

template <>
struct FieldKind<TerrainFeature> {
    using Decoded = TerrainFeature;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const;
    const TerrainFeature& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

// A terrain's list of shapes: at most MaxCount, since every shape is weighed
// at every point of the ground.
template <>
struct FieldKind<std::vector<TerrainFeature>> {
    using Decoded = std::vector<TerrainFeature>;
    static constexpr bool ReferencesObjects = false;
    static constexpr std::size_t MaxCount = 64;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const;
    const Decoded& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

}  // namespace Engine
