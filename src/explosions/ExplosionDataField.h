/*
 * Teaches the content system to read an ExplosionData from a JSON object. Read checks the member
 * names, then copies each member that is present over a default value, and Resolve hands the
 * result on unchanged.
 */
#pragma once
// Content authors an ExplosionData inline, field by field; a missing field
// keeps 0:
//   {"Radius": 6, "Force": 40, "UpwardsModifier": 2}
// The point is rarely authored: whoever sets the explosion off places it.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/FieldKind.h"
#include "engine/content/FieldReaders.h"
#include "engine/content/ReadContext.h"
#include "explosions/ExplosionData.h"

namespace Engine {

template <>
struct FieldKind<Volley::ExplosionData> {
    using Decoded = Volley::ExplosionData;
    // The data holds plain numbers only, so Resolve has no use for the built objects.
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        if (!json.is_object()) {
            context.Fail("expected an object with \"Point\", \"Radius\", \"Force\" and \"UpwardsModifier\"");
        }
        // Names the accepted members; a field added to ExplosionData needs an entry here as well
        // as a ReadMember call below.
        CheckFieldMembers(json, context, [](const std::string& name) {
            return name == "Point" || name == "Radius" || name == "Force" || name == "UpwardsModifier";
        });
        Decoded data;
        ReadMember(json, context, "Point", data.Point);
        ReadMember(json, context, "Radius", data.Radius);
        ReadMember(json, context, "Force", data.Force);
        ReadMember(json, context, "UpwardsModifier", data.UpwardsModifier);
        return data;
    }
    // Returns its own argument by reference, so the result is valid only as long as the decoded
    // value.
    const Decoded& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }

private:
    template <class V>
    static void ReadMember(const nlohmann::json& json, ReadContext& context, const char* name, V& out) {
        if (auto it = json.find(name); it != json.end()) {
            // Held in a named variable so that the scope lasts until the value has been read.
            auto scope = context.Enter(name);
            ReadFieldValue(*it, context, out);
        }
    }
};

}  // namespace Engine
