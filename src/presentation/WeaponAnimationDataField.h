/*
 * Lets the content system read a WeaponAnimationData from a JSON object. Read checks the shape and
 * the member names, then fills in the fields that are present, and Resolve passes the result on as
 * it is, since it refers to no other objects.
 */
#pragma once
// Content authors a WeaponAnimationData inline, field by field:
//   {"AnimationID": 2, "BodyHorizontal": -0.6}   (a missing field keeps 0)
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/FieldKind.h"
#include "engine/content/FieldReaders.h"
#include "engine/content/ReadContext.h"
#include "presentation/WeaponAnimationData.h"

namespace Engine {

template <>
struct FieldKind<Volley::WeaponAnimationData> {
    using Decoded = Volley::WeaponAnimationData;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        if (!json.is_object()) {
            context.Fail("expected an object with \"AnimationID\" and \"BodyHorizontal\"");
        }
        // A field added to the struct needs its name here as well as a read below.
        CheckFieldMembers(json, context, [](const std::string& name) {
            return name == "AnimationID" || name == "BodyHorizontal";
        });
        Decoded data;
        if (auto id = json.find("AnimationID"); id != json.end()) {
            // The scope needs a name to last until the value is read; an unnamed temporary would
            // end before that.
            auto scope = context.Enter("AnimationID");
            ReadFieldValue(*id, context, data.AnimationID);
        }
        if (auto body = json.find("BodyHorizontal"); body != json.end()) {
            auto scope = context.Enter("BodyHorizontal");
            ReadFieldValue(*body, context, data.BodyHorizontal);
        }
        return data;
    }
    const Decoded& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

}  // namespace Engine
