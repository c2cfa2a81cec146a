#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ComponentDescription.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Engine;

// Stand-ins for a unit's parts: a primitive with a few authored values, and
// parts that point at others of the same unit.
class Part final : public Component {
public:
    static void Describe(ComponentDescription<Part>& description) {
        description.Field("mesh", &Part::_mesh).Field("size", &Part::_size).Field("colour", &Part::_colour);
    }

private:
    std::string _mesh;
    Vector3 _size{1.0f};
    Vector4 _colour{1.0f};
};

class Rig final : public Component {
public:
    static void Describe(ComponentDescription<Rig>& description) {
        description.Field("aim", &Rig::_aim).Field("joints", &Rig::_joints).Field("speed", &Rig::_speed);
    }

private:
    Ref<GameObject> _aim;
    std::vector<Transform*> _joints;
    float _speed = 0.0f;
};

nlohmann::json PartObject(const std::string& name, float y) {
    return {{"name", name},
            {"position", {0.0, y, 0.1}},
            {"rotation", {0.0, 15.0, 0.0}},
            {"components",
             {{{"type", "Part"}, {"mesh", "Box"}, {"size", {0.2, 0.4, 0.2}}, {"colour", "#4a6b2c"}}}}};
}

// A unit of 50 objects: a root with a rig over a body with six limbs of
// eight parts in a chain.
nlohmann::json UnitTemplate() {
    nlohmann::json limbs = nlohmann::json::array();
    nlohmann::json joints = nlohmann::json::array();
    for (int limb = 0; limb < 6; ++limb) {
        std::string path = "Body/Limb" + std::to_string(limb);
        nlohmann::json top = PartObject("Limb" + std::to_string(limb), 1.0f);
        nlohmann::json* tip = &top;
        for (int segment = 0; segment < 7; ++segment) {
            (*tip)["children"] = {PartObject("Segment", 0.3f)};
            tip = &(*tip)["children"][0];
            path += "/Segment";
        }
        joints.push_back(path);
        limbs.push_back(top);
    }
    nlohmann::json body = PartObject("Body", 1.0f);
    body["children"] = limbs;
    nlohmann::json root = {
        {"name", "Rifleman"},
        {"components", {{{"type", "Rig"}, {"aim", "Body/Limb0"}, {"joints", joints}, {"speed", 3.5}}}},
        {"children", {body}},
        {"scale", 1.0}};
    return {{"template", "Rifleman"}, {"root", root}};
}

// A battlefield of `units` instances of the unit.
nlohmann::json LevelTemplate(int units) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < units; ++i) {
        children.push_back({{"instance", "units/rifleman.json"},
                            {"name", "Rifleman " + std::to_string(i)},
                            {"position", {i % 10 * 2.0, 0.0, i / 10 * 2.0}}});
    }
    return {{"template", "Level"}, {"root", {{"name", "Level"}, {"children", children}}}};
}

struct ContentOnDisk {
    std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("volley-content-bench-" + std::to_string(::getpid()));
    ComponentRegistry Components;
    AssetRegistry Assets;

    ContentOnDisk() {
        Components.Register<Part>("Part");
        Components.Register<Rig>("Rig");
        std::filesystem::create_directories(Folder / "units");
        std::ofstream(Folder / "units/rifleman.json") << UnitTemplate().dump(2);
        std::ofstream(Folder / "level.json") << LevelTemplate(100).dump(2);
    }
    ~ContentOnDisk() { std::filesystem::remove_all(Folder); }
};

}  // namespace

// Instantiating a loaded unit template (50 objects and components, references
// resolved), the way a level builds its units at load.
static void BM_BuildUnitTemplate(benchmark::State& state) {
    ContentOnDisk content;
    AssetDatabase database(content.Folder, content.Components, content.Assets);
    const ContentTemplate& unit = database.LoadTemplate("units/rifleman.json");
    Scene scene;
    constexpr int BuildsPerIteration = 100;
    for (auto _ : state) {
        for (int i = 0; i < BuildsPerIteration; ++i) {
            benchmark::DoNotOptimize(&scene.Instantiate(unit));
        }
        state.PauseTiming();
        scene.Clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = unit.ObjectCount();
    // Seconds per build, printed with an SI prefix ("40u" is 40 µs).
    state.counters["per_build"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * BuildsPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildUnitTemplate)->Unit(benchmark::kMillisecond);

// Reading and decoding the unit file from disk into a template.
static void BM_LoadUnitTemplate(benchmark::State& state) {
    ContentOnDisk content;
    for (auto _ : state) {
        AssetDatabase database(content.Folder, content.Components, content.Assets);
        benchmark::DoNotOptimize(&database.LoadTemplate("units/rifleman.json"));
    }
}
BENCHMARK(BM_LoadUnitTemplate)->Unit(benchmark::kMicrosecond);

// A battlefield of 100 units (5001 objects), loaded and built from nothing:
// the content part of the start-to-first-frame budget.
static void BM_LoadAndBuildLevelOfUnits(benchmark::State& state) {
    ContentOnDisk content;
    for (auto _ : state) {
        AssetDatabase database(content.Folder, content.Components, content.Assets);
        Scene scene;
        benchmark::DoNotOptimize(&scene.Instantiate(database.LoadTemplate("level.json")));
        state.PauseTiming();
        scene.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndBuildLevelOfUnits)->Unit(benchmark::kMillisecond);
