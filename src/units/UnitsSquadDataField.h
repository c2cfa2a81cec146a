/*
 * Loads squads in two steps. Read checks the JSON and keeps decoded references, because the
 * objects are not at hand yet; Resolve later turns those into pointers and Refs using
 * BuiltObjects. The single-squad kind delegates each member to the field kind of its type, and the
 * army's kind runs it per element, adding the one check that needs to see all squads together.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/FieldKind.h"
#include "engine/content/FieldReaders.h"
#include "engine/content/ReadContext.h"
#include "units/MilitantUnit.h"
#include "units/UnitsSquad.h"
#include "units/UnitsWaypoint.h"

// A squad is authored inline in its army: {"units": [...], "points": [...], "fightPoint": ...},
// each an object path inside the level's template.
template <>
struct Engine::FieldKind<Volley::UnitsSquad::Data> {
    using UnitsKind = FieldKind<std::vector<Ref<Volley::MilitantUnit>>>;
    using PointsKind = FieldKind<std::vector<Volley::UnitsWaypoint*>>;
    using PointKind = FieldKind<Volley::UnitsWaypoint*>;
    struct Decoded {
        UnitsKind::Decoded Units;
        PointsKind::Decoded Points;
        // Optional, so that Resolve can tell a squad without a fight point from one that names an
        // object.
        std::optional<PointKind::Decoded> FightPoint;
    };
    static constexpr bool ReferencesObjects = true;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        if (!json.is_object()) {
            context.Fail("expected an object with units, points and fightPoint");
        }
        CheckFieldMembers(json, context, [](const std::string& name) {
            return name == "units" || name == "points" || name == "fightPoint";
        });
        Decoded decoded;
        // A squad without units would leave its side empty or idle for ever.
        if (auto it = json.find("units"); it == json.end()) {
            auto scope = context.Enter("units");
            context.Fail("required field is missing");
        } else {
            auto scope = context.Enter("units");
            // A separate check, because an empty array is present and would pass the test for a
            // missing field.
            if (it->is_array() && it->empty()) {
                context.Fail("must not be empty");
            }
            decoded.Units = _units.Read(*it, context);
        }
        // May be left out: the decoded list then stays empty, and the squad has no route to walk.
        if (auto it = json.find("points"); it != json.end()) {
            auto scope = context.Enter("points");
            decoded.Points = _points.Read(*it, context);
        }
        // An explicit null means the same as leaving the key out. Only fightPoint gets this
        // treatment; a null for units or points goes on to its reader.
        if (auto it = json.find("fightPoint"); it != json.end() && !it->is_null()) {
            auto scope = context.Enter("fightPoint");
            decoded.FightPoint = _point.Read(*it, context);
        }
        return decoded;
    }

    Volley::UnitsSquad::Data Resolve(const Decoded& decoded, const BuiltObjects& objects) const {
        Volley::UnitsSquad::Data data;
        data.Units = _units.Resolve(decoded.Units, objects);
        data.Points = _points.Resolve(decoded.Points, objects);
        // When nothing was decoded, FightPoint keeps its nullptr default.
        if (decoded.FightPoint) {
            data.FightPoint = _point.Resolve(*decoded.FightPoint, objects);
        }
        return data;
    }

private:
    UnitsKind _units;
    PointsKind _points;
    PointKind _point;
};

// An army's squads. A unit belongs to one squad: listed in two (or twice in
// one), both squads would drive it and the second teardown would reach into
// a unit the first had already taken apart.
template <>
struct Engine::FieldKind<std::vector<Volley::UnitsSquad::Data>> {
    using Element = FieldKind<Volley::UnitsSquad::Data>;
    using Decoded = std::vector<Element::Decoded>;
    static constexpr bool ReferencesObjects = true;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        Decoded decoded;
        // Lives outside the element callback, so it gathers units across the whole army and not
        // just within one squad.
        std::set<int> units;
        detail::ReadElements(json, context, [&](const nlohmann::json& element) {
            Element::Decoded squad = _element.Read(element, context);
            for (std::size_t i = 0; i < squad.Units.size(); ++i) {
                // Units are compared by the slot they were decoded to, and insert reports false
                // for one already seen. With squads of slots 3, 4 and 4, 5, the second squad fails
                // at its index 0.
                if (!units.insert(squad.Units[i].Slot).second) {
                    // Both scopes are entered again here because the element's own Read has
                    // already left its scopes; they point the message at the repeated entry.
                    auto inUnits = context.Enter("units");
                    auto inUnit = context.Enter(i);
                    context.Fail("this unit is already in a squad; a unit belongs to one squad");
                }
            }
            decoded.push_back(std::move(squad));
        });
        return decoded;
    }
    std::vector<Volley::UnitsSquad::Data> Resolve(const Decoded& decoded, const BuiltObjects& objects) const {
        std::vector<Volley::UnitsSquad::Data> squads;
        squads.reserve(decoded.size());
        // Squads keep their authored order, which UnitsSquad::CreateAll then follows.
        for (const auto& squad : decoded) {
            squads.push_back(_element.Resolve(squad, objects));
        }
        return squads;
    }

private:
    Element _element;
};
