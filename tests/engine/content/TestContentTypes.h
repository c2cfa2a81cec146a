/*
 * Gives content tests a set of types whose members can be read back after a load. Each type's
 * static Describe ties JSON keys to members, setters or functions, and TestContent registers the
 * types under the names that files use. Together they cover plain values, lists, enums, references
 * within a template and references to other assets. Sentinel also keeps state outside its
 * instances, in a static log pointer that a test installs and removes.
 */
#pragma once
// Small components and assets standing in for the game's, registered the way
// game code registers its own.
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace ContentTesting {

using namespace Engine;

enum class Team { Red, Blue, Green };
// The order matters to FieldKindTest, whose error for an unknown name lists Red, Blue, Green.
// Being inline, the table is one object however many sources include this header.
inline const EnumNames<Team> TeamNames{{"Red", Team::Red}, {"Blue", Team::Blue}, {"Green", Team::Green}};

class Health final : public Component {
public:
    static void Describe(ComponentDescription<Health>& description) {
        // Required applies to the field named just before it: "max" must be given, while "team"
        // may be left out and stays Red.
        description.Field("max", &Health::_max).Required().Field("team", &Health::_team, TeamNames);
    }
    int Max() const { return _max; }
    Team Side() const { return _team; }

private:
    int _max = 0;
    Team _team = Team::Red;
};

// One field of each value kind, through members, a setter and a function.
class Mover final : public Component {
public:
    static void Describe(ComponentDescription<Mover>& description) {
        // "laps" spells out its type as Field<int> because a value type cannot be deduced from a
        // lambda as it can from a member pointer.
        description.Field("speed", &Mover::Speed)
            .Field("label", &Mover::SetLabel)
            .Field("running", &Mover::Running)
            .Field<int>("laps", [](Mover& mover, int laps) { mover.Laps = laps; })
            .Field("offset", &Mover::Offset)
            .Field("heading", &Mover::Heading)
            .Field("tint", &Mover::Tint)
            .Field("facing", &Mover::Facing)
            .Field("waypoints", &Mover::Waypoints)
            .Field("allies", &Mover::Allies, TeamNames);
    }
    // The added brackets prove that the setter ran: "a" is stored as "<a>", which a direct write
    // to Label would not produce.
    void SetLabel(const std::string& label) { Label = "<" + label + ">"; }

    float Speed = 0.0f;
    std::string Label;
    bool Running = false;
    int Laps = 0;
    Vector2 Offset{0.0f};
    Vector3 Heading{0.0f};
    Vector4 Tint{0.0f};
    Quaternion Facing = Math::Identity;
    std::vector<Vector3> Waypoints;
    std::vector<Team> Allies;
};

// Gun holds only a pointer to this class, so its name is enough here.
class WeaponConfig;

// References of every kind.
class Gun final : public Component {
public:
    static void Describe(ComponentDescription<Gun>& description) {
        // NonEmpty belongs to "barrels", the field before it, and not to "targets" after it.
        description.Field("muzzle", &Gun::Muzzle)
            .Field("pivot", &Gun::Pivot)
            .Field("health", &Gun::Life)
            .Field("mover", &Gun::Motor)
            .Field("barrels", &Gun::Barrels)
            .NonEmpty()
            .Field("targets", &Gun::Targets)
            .Field("shell", &Gun::Shell)
            .Field("config", &Gun::Config);
    }

    // Objects and components are each referred to on their own and in a list, some through Ref and
    // some through raw pointers. The raw ones start as null.
    Ref<GameObject> Muzzle;
    Transform* Pivot = nullptr;
    Health* Life = nullptr;
    Ref<Mover> Motor;
    std::vector<Transform*> Barrels;
    std::vector<Ref<GameObject>> Targets;
    const Template* Shell = nullptr;
    const WeaponConfig* Config = nullptr;
};

// Records, when it wakes, what its fields held by then.
class Sentinel final : public Component {
public:
    static void Describe(ComponentDescription<Sentinel>& description) {
        description.Field("value", &Sentinel::_value).Field("partner", &Sentinel::_partner);
    }
    // Shared by all Sentinels and null unless a test installs a log. The test owns the vector.
    static inline std::vector<std::string>* Log = nullptr;
    // Points Log at a test's own log for as long as it lives.
    struct Logging {
        explicit Logging(std::vector<std::string>& log) { Log = &log; }
        // Goes back to null, not to an earlier log, so two Logging objects must not overlap: the
        // end of one would silence the other.
        ~Logging() { Log = nullptr; }
    };

protected:
    // Adds a line such as "Door awake: value 3, partner none". The fields are read at this moment,
    // so the line shows whether they were filled in before waking.
    void Awake() override {
        if (Log != nullptr) {
            Log->push_back(GetGameObject().Name() + " awake: value " + std::to_string(_value) + ", partner " +
                           (_partner ? _partner->Name() : "none"));
        }
    }

private:
    int _value = 0;
    Ref<GameObject> _partner;
};

// The two asset classes point at each other, so one has to be declared ahead.
class UnitConfig;

class WeaponConfig final : public Asset {
public:
    static void Describe(AssetDescription<WeaponConfig>& description) {
        description.Field("damage", &WeaponConfig::Damage)
            .Required()
            .Field("sounds", &WeaponConfig::Sounds)
            .NonEmpty()
            .Field("effect", &WeaponConfig::Effect)
            .Field("user", &WeaponConfig::User);
    }

    float Damage = 0.0f;
    std::vector<std::string> Sounds;
    const Template* Effect = nullptr;
    // With UnitConfig::Weapon pointing the other way, two files can refer to each other in a
    // cycle.
    const UnitConfig* User = nullptr;
};

class UnitConfig final : public Asset {
public:
    static void Describe(AssetDescription<UnitConfig>& description) {
        // Keys need not match member names: "health" fills HitPoints. No field is Required, so a
        // file may leave out any of them and the initialisers below stand.
        description.Field("health", &UnitConfig::HitPoints)
            .Field("speed", &UnitConfig::Speed)
            .Field("colour", &UnitConfig::Colour)
            .Field("team", &UnitConfig::Side, TeamNames)
            .Field("weapon", &UnitConfig::Weapon)
            .Field("body", &UnitConfig::Body)
            .Field("ranks", &UnitConfig::Ranks)
            .Field("flags", &UnitConfig::Flags);
    }

    int HitPoints = 0;
    float Speed = 0.0f;
    Vector4 Colour{0.0f};
    Team Side = Team::Red;
    const WeaponConfig* Weapon = nullptr;
    const Template* Body = nullptr;
    std::vector<int> Ranks;
    // vector<bool> packs its elements and offers no bool& to them, so a decoder cannot fill it
    // through element references as it could Ranks.
    std::vector<bool> Flags;
};

// The registries and a database over a folder, as the program sets them up.
struct TestContent {
    ComponentRegistry Components;
    AssetRegistry Assets;

    // These strings are what a file writes as "type". A new test type has to be registered here
    // before a file can name it.
    TestContent() {
        Components.Register<Health>("Health");
        Components.Register<Mover>("Mover");
        Components.Register<Gun>("Gun");
        Components.Register<Sentinel>("Sentinel");
        Assets.Register<WeaponConfig>("WeaponConfig");
        Assets.Register<UnitConfig>("UnitConfig");
    }
};

}  // namespace ContentTesting
