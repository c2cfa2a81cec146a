/*
 * Checks that a template file turns into the right objects in a scene. Tests write JSON into the
 * fixture's folder, load it through the database, instantiate it and then look up the built
 * objects by path. They cover plain fields and transforms, references between objects, templates
 * nested in templates with overrides, the moment components wake, and a load that fails. Reference
 * paths start at the root of the template they are written in, which the nesting tests depend on.
 */
#include "engine/content/ContentTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "TestContentTypes.h"

using namespace ContentTesting;

namespace {

class ContentTemplateTest : public ::testing::Test {
protected:
    // Files must be written before this is called, because the load happens here. Without a parent
    // the new root is placed in the scene on its own.
    GameObject& Instantiate(const std::string& file, Transform* parent = nullptr) {
        return _scene.Instantiate(_database.LoadTemplate(file), parent);
    }
    // The path holds names joined by slashes and starts below the given object, so the object's
    // own name is not part of it. A path that leads nowhere is named in the failure.
    static GameObject& Child(GameObject& object, const std::string& path) {
        Transform* found = object.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }

    ContentFolder _folder;
    TestContent _content;
    // Built from the folder and the registries, so it has to be declared after both: members are
    // initialised in order of declaration.
    AssetDatabase _database{_folder.Path(), _content.Components, _content.Assets};
    Scene _scene;
};

void ExpectNear(const Vector4& actual, const Vector4& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "component " << i;
    }
}

// A quaternion and its negative describe the same rotation. Their dot product is then -1 instead
// of 1, so the absolute value is compared.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-6f);
}

}  // namespace

TEST_F(ContentTemplateTest, BuildsTheAuthoredTreeWithTransformsComponentsAndFields) {
    // The two children differ on purpose: Body gives nearly every kind of field a value, while
    // Backpack leaves most out to show the defaults. A single number as "scale" counts for all
    // three axes, and rotations are Euler angles in degrees.
    _folder.Write("units/rifleman.json", R"({"template": "Rifleman", "root": {
        "name": "Rifleman", "layer": 8,
        "components": [{"type": "Health", "max": 120, "team": "Blue"}],
        "children": [
            {"name": "Body", "position": [0, 1.5, -2], "rotation": [30, 90, 0], "scale": 2,
             "components": [{"type": "Mover", "speed": 3.5, "label": "walk", "running": true, "laps": 4,
                             "offset": [1, 2], "heading": [0, 0, 1], "tint": "#ff8000", "facing": [0, 180, 0],
                             "waypoints": [[0, 0, 0], [1, 0, 2]], "allies": ["Green", "Red"]}],
             "children": [{"name": "Head", "scale": [1, 2, 3]}]},
            {"name": "Backpack", "active": false, "components": [{"type": "Mover", "enabled": false}]}
        ]}})");
    // Gives the instance a parent, to show that the template's root is attached to it.
    auto& holder = _scene.CreateGameObject("Holder");
    GameObject& root = Instantiate("units/rifleman.json", &holder.GetTransform());

    EXPECT_EQ(_database.LoadTemplate("units/rifleman.json").Name(), "Rifleman");
    EXPECT_EQ(root.Name(), "Rifleman");
    EXPECT_EQ(root.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(root.Layer(), 8);
    ASSERT_NE(root.GetComponent<Health>(), nullptr);
    EXPECT_EQ(root.GetComponent<Health>()->Max(), 120);
    EXPECT_EQ(root.GetComponent<Health>()->Side(), Team::Blue);
    ASSERT_EQ(root.GetTransform().ChildCount(), 2u);
    // Children keep the order in which the file lists them.
    EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObject().Name(), "Body");

    GameObject& body = Child(root, "Body");
    // The root's layer of 8 is not passed down; an object that gives none gets 0.
    EXPECT_EQ(body.Layer(), 0);
    EXPECT_EQ(body.GetTransform().LocalPosition(), Vector3(0.0f, 1.5f, -2.0f));
    ExpectSameRotation(body.GetTransform().LocalRotation(), Math::Euler(30.0f, 90.0f, 0.0f));
    EXPECT_EQ(body.GetTransform().LocalScale(), Vector3(2.0f));
    EXPECT_EQ(Child(root, "Body/Head").GetTransform().LocalScale(), Vector3(1.0f, 2.0f, 3.0f));

    const Mover& mover = *body.GetComponent<Mover>();
    EXPECT_FLOAT_EQ(mover.Speed, 3.5f);
    EXPECT_EQ(mover.Label, "<walk>");  // through the setter
    EXPECT_TRUE(mover.Running);
    EXPECT_EQ(mover.Laps, 4);
    EXPECT_EQ(mover.Offset, Vector2(1.0f, 2.0f));
    EXPECT_EQ(mover.Heading, Vector3(0.0f, 0.0f, 1.0f));
    // "#ff8000" splits into ff, 80 and 00, which are 255, 128 and 0, each divided by 255. No alpha
    // is written, so it becomes 1.
    ExpectNear(mover.Tint, Vector4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    ExpectSameRotation(mover.Facing, Math::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_EQ(mover.Waypoints, (std::vector<Vector3>{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 2.0f}}));
    EXPECT_EQ(mover.Allies, (std::vector<Team>{Team::Green, Team::Red}));
    // The file does not mention "enabled" for this Mover, and leaving it out means enabled.
    EXPECT_TRUE(mover.Enabled());

    GameObject& backpack = Child(root, "Backpack");
    EXPECT_FALSE(backpack.ActiveSelf());
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_FALSE(backpack.GetComponent<Mover>()->Enabled());
    EXPECT_FLOAT_EQ(backpack.GetComponent<Mover>()->Speed,
                    0.0f);  // not authored: the component's own default
}

TEST_F(ContentTemplateTest, ReferencesResolveToTheObjectsOfTheirOwnBuildIncludingLaterOnes) {
    // The gun names objects that come after it in the file.
    _folder.Write("tank.json", R"({"template": "Tank", "root": {"name": "Tank", "components": [
        {"type": "Health", "max": 10},
        {"type": "Gun", "muzzle": "Turret/Barrel/Muzzle", "pivot": "Turret", "health": ".", "mover": "Tracks",
         "barrels": ["Turret/Barrel", "Turret"], "targets": ["Tracks", "Turret/Barrel/Muzzle", "."]}],
        "children": [
            {"name": "Turret", "children": [{"name": "Barrel", "children": [{"name": "Muzzle"}]}]},
            {"name": "Tracks", "components": [{"type": "Mover"}]}]}})");
    // Two copies of one template, so that a reference leading into the wrong copy would be
    // noticed.
    GameObject& first = Instantiate("tank.json");
    GameObject& second = Instantiate("tank.json");

    for (GameObject* tank : {&first, &second}) {
        const Gun& gun = *tank->GetComponent<Gun>();
        GameObject& muzzle = Child(*tank, "Turret/Barrel/Muzzle");
        GameObject& tracks = Child(*tank, "Tracks");
        // The fields cover the kinds of reference a component may hold: handles compared with Is,
        // plain pointers to a transform or a component, and lists of both. For component types the
        // path names an object and the component is found on it.
        EXPECT_TRUE(gun.Muzzle.Is(&muzzle));
        EXPECT_EQ(gun.Pivot, &Child(*tank, "Turret").GetTransform());
        EXPECT_EQ(gun.Life, tank->GetComponent<Health>());
        EXPECT_TRUE(gun.Motor.Is(tracks.GetComponent<Mover>()));
        EXPECT_EQ(gun.Barrels, (std::vector<Transform*>{&Child(*tank, "Turret/Barrel").GetTransform(),
                                                        &Child(*tank, "Turret").GetTransform()}));
        ASSERT_EQ(gun.Targets.size(), 3u);
        EXPECT_TRUE(gun.Targets[0].Is(&tracks));
        EXPECT_TRUE(gun.Targets[1].Is(&muzzle));
        // "." stands for the root of the template, here the tank itself.
        EXPECT_TRUE(gun.Targets[2].Is(tank));
    }
    // Confirms that the two builds share no muzzle, which the checks inside the loop do not
    // compare directly.
    EXPECT_NE(first.GetComponent<Gun>()->Muzzle.Get(), second.GetComponent<Gun>()->Muzzle.Get());
}

TEST_F(ContentTemplateTest, NestedTemplatesResolveTheirReferencesInsideTheirOwnInstance) {
    // This unit makes three objects: Rifleman, Body and Muzzle. Its paths do not mention the
    // root's name, so they go on working when an instance is renamed.
    _folder.Write("units/rifleman.json",
                  R"({"template": "Rifleman", "root": {"name": "Rifleman", "components": [
        {"type": "Health", "max": 100},
        {"type": "Gun", "muzzle": "Body/Muzzle", "health": "."}],
        "children": [{"name": "Body", "components": [{"type": "Mover", "speed": 1}],
                      "children": [{"name": "Muzzle"}]}]}})");
    // Overrides are keyed by a path inside the instance, then component type, then field, with "."
    // for the instance's root. The third instance gives no name and keeps "Rifleman", which is how
    // "targets" can find it.
    _folder.Write("squads/squad.json", R"({"template": "Squad", "root": {"name": "Squad",
        "components": [{"type": "Gun", "muzzle": "Rifleman 2/Body/Muzzle", "targets": ["Rifleman 1", "Rifleman"]}],
        "children": [
            {"instance": "units/rifleman.json", "name": "Rifleman 1", "position": [1, 0, 0]},
            {"instance": "units/rifleman.json", "name": "Rifleman 2", "position": [2, 0, 0], "rotation": [0, 180, 0],
             "overrides": {".": {"Health": {"max": 250}, "Gun": {"muzzle": "Body"}},
                           "Body": {"Mover": {"speed": 9, "enabled": false}}}},
            {"instance": "units/rifleman.json", "active": false}]}})");
    // A variant: its root is an instance of the unit, renamed and changed.
    _folder.Write("units/veteran.json", R"({"template": "Veteran", "root": {"instance": "units/rifleman.json",
        "name": "Veteran", "overrides": {".": {"Health": {"max": 180}}}}})");
    // Bravo changes Rifleman 1, while the squad file already changes Rifleman 2. Both sets of
    // overrides must hold together inside Bravo, and Alpha must see just those of the squad.
    _folder.Write("level.json", R"({"template": "Level", "root": {"name": "Level",
        "components": [{"type": "Gun", "muzzle": "Bravo/Rifleman 2/Body/Muzzle"}],
        "children": [
            {"instance": "squads/squad.json", "name": "Alpha"},
            {"instance": "squads/squad.json", "name": "Bravo",
             "overrides": {"Rifleman 1": {"Health": {"max": 7}}}}]}})");

    GameObject& squad = Instantiate("squads/squad.json");
    GameObject& first = Child(squad, "Rifleman 1");
    GameObject& second = Child(squad, "Rifleman 2");
    GameObject& third = Child(squad, "Rifleman");
    EXPECT_EQ(first.GetTransform().LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    ExpectSameRotation(second.GetTransform().LocalRotation(), Math::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_FALSE(third.ActiveSelf());
    EXPECT_TRUE(first.ActiveSelf());

    // Each instance's own references point inside that instance.
    EXPECT_TRUE(first.GetComponent<Gun>()->Muzzle.Is(&Child(first, "Body/Muzzle")));
    EXPECT_TRUE(third.GetComponent<Gun>()->Muzzle.Is(&Child(third, "Body/Muzzle")));
    // The "." in the unit's file still means the unit's root after nesting, not the root of the
    // squad.
    EXPECT_EQ(first.GetComponent<Gun>()->Life, first.GetComponent<Health>());
    // Overrides change one instance only, with paths inside it.
    EXPECT_TRUE(second.GetComponent<Gun>()->Muzzle.Is(&Child(second, "Body")));
    EXPECT_EQ(second.GetComponent<Health>()->Max(), 250);
    EXPECT_EQ(first.GetComponent<Health>()->Max(), 100);
    EXPECT_FLOAT_EQ(Child(second, "Body").GetComponent<Mover>()->Speed, 9.0f);
    EXPECT_FALSE(Child(second, "Body").GetComponent<Mover>()->Enabled());
    EXPECT_TRUE(Child(first, "Body").GetComponent<Mover>()->Enabled());
    // The outer template reaches into its instances by path.
    const Gun& squadGun = *squad.GetComponent<Gun>();
    // The squad's gun still points at the Muzzle object. The override that turned Rifleman 2's own
    // gun to "Body" affects that gun alone.
    EXPECT_TRUE(squadGun.Muzzle.Is(&Child(second, "Body/Muzzle")));
    ASSERT_EQ(squadGun.Targets.size(), 2u);
    EXPECT_TRUE(squadGun.Targets[0].Is(&first));
    EXPECT_TRUE(squadGun.Targets[1].Is(&third));

    GameObject& veteran = Instantiate("units/veteran.json");
    EXPECT_EQ(veteran.Name(), "Veteran");
    EXPECT_EQ(veteran.GetComponent<Health>()->Max(), 180);
    // The renamed root keeps what it does not override, so the gun still finds the muzzle of this
    // copy.
    EXPECT_TRUE(veteran.GetComponent<Gun>()->Muzzle.Is(&Child(veteran, "Body/Muzzle")));

    // Two levels deep: slots and overrides land in the right copy.
    std::size_t before = _scene.ObjectCount();
    GameObject& level = Instantiate("level.json");
    // A squad is its root plus three units of three objects, 1 + 3 * 3 = 10. The level adds its
    // own root to two squads, which gives 21.
    EXPECT_EQ(_scene.ObjectCount() - before, 1u + 2u * 10u);
    EXPECT_TRUE(level.GetComponent<Gun>()->Muzzle.Is(&Child(level, "Bravo/Rifleman 2/Body/Muzzle")));
    EXPECT_EQ(Child(level, "Bravo/Rifleman 1").GetComponent<Health>()->Max(), 7);
    EXPECT_EQ(Child(level, "Alpha/Rifleman 1").GetComponent<Health>()->Max(), 100);
    // The squad's own override survives being nested one level deeper.
    EXPECT_EQ(Child(level, "Bravo/Rifleman 2").GetComponent<Health>()->Max(), 250);
}

TEST_F(ContentTemplateTest, ComponentsWakeOnlyOnceEveryFieldAndReferenceIsSet) {
    std::vector<std::string> log;
    // A named local, so it lives until the test ends. It is declared after the log it writes to
    // and is therefore destroyed before it.
    Sentinel::Logging logging(log);
    // The "." on Later resolves to Watch, which shows that a path starts at the template's root
    // and not at the object holding the component.
    _folder.Write("watch.json", R"({"template": "Watch", "root": {"name": "Watch",
        "components": [{"type": "Sentinel", "value": 5, "partner": "Later"}],
        "children": [
            {"name": "Later", "components": [{"type": "Sentinel", "value": 6, "partner": "."}]},
            {"name": "Sleeper", "active": false, "components": [{"type": "Sentinel", "value": 7}]}]}})");
    GameObject& watch = Instantiate("watch.json");
    // Watch wakes first and can already name Later, so the references were set before the first
    // wake. The inactive Sleeper has written nothing yet.
    EXPECT_EQ(log, (std::vector<std::string>{"Watch awake: value 5, partner Later",
                                             "Later awake: value 6, partner Watch"}));
    // Turning the object on is what wakes its component. The value from the file has been kept
    // until now, and a partner left out reads as "none".
    Child(watch, "Sleeper").SetActive(true);
    EXPECT_EQ(log.back(), "Sleeper awake: value 7, partner none");
}

TEST_F(ContentTemplateTest, AReferencedObjectWithoutTheWantedComponentFailsTheLoadAndLeavesNothing) {
    std::vector<std::string> log;
    Sentinel::Logging logging(log);
    // The Sentinel stands ahead of the faulty Gun, so if building had begun and woken it, the log
    // would hold a line from "Broken".
    _folder.Write("broken.json", R"({"template": "Broken", "root": {"name": "Broken",
        "components": [{"type": "Sentinel", "value": 1}, {"type": "Gun", "health": "Arm"}],
        "children": [{"name": "Arm"}]}})");
    _folder.Write("fine.json", R"({"template": "Fine", "root": {"name": "Fine",
        "components": [{"type": "Sentinel", "value": 2}]}})");
    // The template alone says that "Arm" has no Health: loading finds it.
    try {
        _database.LoadTemplate("broken.json");
        ADD_FAILURE() << "the load should fail";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "broken.json");
        // The error points at the field that holds the reference, in the second component, and not
        // at the "Arm" object that lacks the Health.
        EXPECT_EQ(error.Field(), "/root/components/1/health");
        EXPECT_EQ(error.Message(), "'Arm' has no Health component");
    }
    Instantiate("fine.json");
    // A single line proves that the failed template woke nothing and that the database and scene
    // still work after the failure.
    EXPECT_EQ(log, (std::vector<std::string>{"Fine awake: value 2, partner none"}));
    // Clears objects waiting to be removed, so that the count below covers what is really left:
    // the one root of "Fine".
    _scene.ProcessDestroyed();
    EXPECT_EQ(_scene.Find("Broken"), nullptr);
    EXPECT_EQ(_scene.ObjectCount(), 1u);
}
