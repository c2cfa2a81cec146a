/*
 * Loads Terrain components from JSON templates and checks the ground that a good one builds and
 * the error that each bad one raises. GroundTemplate wraps the fields under test in a template
 * with a single object, and the fixture supplies registries filled with the engine's types. The
 * good case goes on to instantiate the template and ask the terrain for heights. The bad cases
 * must already fail in LoadTemplate, before there is a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/EngineContent.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"

using namespace Engine;

namespace {

// The fields become part of the root's component 0, after its "type" and a comma, so the argument
// must hold at least one field and no comma at its end.
std::string GroundTemplate(const std::string& terrainFields) {
    return R"({"template": "Ground", "root": {"name": "Ground", "components": [{"type": "Terrain", )" +
           terrainFields + "}]}}";
}

// Holds only the registries; the tests make their own databases, because the second one needs a
// new one for each row.
class TerrainContent : public ::testing::Test {
protected:
    TerrainContent() { RegisterEngineContent(_components, _assets); }

    ComponentRegistry _components;
    AssetRegistry _assets;
};

}  // namespace

TEST_F(TerrainContent, TheAuthoredShapesBuildTheGround) {
    ContentTesting::ContentFolder folder;
    AssetDatabase database(folder.Path(), _components, _assets);
    folder.Write("ground.json", GroundTemplate(R"("size": [80, 60], "cell": 2.0, "colour": [0.4, 0.6, 0.3, 1],
        "seed": 7, "scenery": false, "features": [
          {"kind": "hill", "at": [10, -5], "radius": 12, "height": 6},
          {"kind": "ridge", "from": [-30, 20], "to": [30, 24], "width": 10, "height": 4},
          {"kind": "valley", "points": [[-40, 0], [0, 3], [40, 0]], "width": 12, "depth": 3, "water": true}])"));
    // Declared after the database, so the scene and its terrain are destroyed first when the test
    // ends.
    Scene scene;
    GameObject& ground = scene.Instantiate(database.LoadTemplate("ground.json"));
    auto* terrain = ground.GetComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    const Heightfield& heights = terrain->Heights();
    // The cell count is the size divided by the cell: 80 / 2 = 40 along x and 60 / 2 = 30 along z.
    EXPECT_EQ(heights.CellsX(), 40);
    EXPECT_EQ(heights.CellsZ(), 30);
    // Guards the indexing below, which also relies on features keeping their file order.
    ASSERT_EQ(heights.Features().size(), 3u);
    EXPECT_EQ(heights.Features()[0].Kind, TerrainFeature::Shape::Hill);
    EXPECT_EQ(heights.Features()[1].To, Vector2(30.0f, 24.0f));
    EXPECT_TRUE(heights.Features()[2].Water);
    EXPECT_EQ(heights.Features()[2].Points.size(), 3u);
    // Compares the hill's centre with a spot out of reach of all three features: about 45 from the
    // hill's centre, 45 from the ridge's line and over 25 from the valley's. The hill is 6 high,
    // so asking for a difference of 4 leaves room for other variation in the ground.
    EXPECT_GT(terrain->GroundHeight({10.0f, 0.0f, -5.0f}),
              terrain->GroundHeight({-30.0f, 0.0f, -25.0f}) + 4.0f);
    // Follows from "scenery": false in the file.
    EXPECT_TRUE(terrain->SceneryRenderers().empty());
}

TEST_F(TerrainContent, BadFieldsAreRefusedNamingTheField) {
    struct Case {
        std::string Fields;
        std::string Field;
        std::string Message;
    };
    // Common start of the expected paths; the rows append the field's own path to it.
    const std::string pointer = "/root/components/0/";
    const std::string hill = R"({"kind": "hill", "at": [0, 0], "radius": 10, "height": 3})";
    // One hill here and 64 more from the loop make 65, one over the limit of 64.
    std::string tooMany = "[" + hill;
    for (int i = 0; i < 64; ++i) {
        tooMany += ", " + hill;
    }
    tooMany += "]";
    // Numbers in a path are positions counted from 0: size/0 is the first number of "size", and
    // points/1/1 the second number of the second point. A missing "size" is reported at its own
    // path, but a key missing from a feature is reported on the feature, as features/0.
    const std::vector<Case> cases{
        {R"("cell": 2)", pointer + "size", "required field is missing"},
        {R"("size": [5, 100])", pointer + "size/0", "5 is outside 10..500"},
        {R"("size": [100, 1000])", pointer + "size/1", "outside"},
        {R"("size": [100, 100], "cell": 0)", pointer + "cell", "outside"},
        {R"("size": [100, 100], "colour": [1.5, 0, 0, 1])", pointer + "colour/0", "outside"},
        {R"("size": [100, 100], "seed": -1)", pointer + "seed", "outside"},
        {R"("size": [100, 100], "features": {})", pointer + "features", "list"},
        {R"("size": [100, 100], "features": )" + tooMany, pointer + "features", "at most 64"},
        {R"("size": [100, 100], "features": [{"at": [0, 0]}])", pointer + "features/0", "needs a \"kind\""},
        {R"("size": [100, 100], "features": [{"kind": "crater"}])", pointer + "features/0/kind",
         "unknown terrain feature 'crater'"},
        {R"("size": [100, 100], "features": [{"kind": "hill", "at": [0, 0], "height": 3}])",
         pointer + "features/0", "needs \"radius\""},
        {R"("size": [100, 100], "features": [{"kind": "hill", "at": [0, 0], "radius": 0, "height": 3}])",
         pointer + "features/0/radius", "outside"},
        {R"("size": [100, 100], "features": [{"kind": "hill", "at": [5000, 0], "radius": 5, "height": 3}])",
         pointer + "features/0/at", "outside"},
        {R"("size": [100, 100], "features": [{"kind": "hill", "at": [0, 0], "radius": 5, "height": 3, "depth": 1}])",
         pointer + "features/0/depth", "unknown"},
        {R"("size": [100, 100], "features": [{"kind": "ridge", "from": [0, 0], "to": [9, 9], "width": 4, "height": 1e9}])",
         pointer + "features/0/height", "outside"},
        {R"("size": [100, 100], "features": [{"kind": "valley", "points": [[0, 0]], "width": 8, "depth": 2}])",
         pointer + "features/0/points", "2 to 256"},
        {R"("size": [100, 100], "features": [{"kind": "valley", "points": [[0, 0], [5, "x"]], "width": 8, "depth": 2}])",
         pointer + "features/0/points/1/1", "expected a number"},
        {R"("size": [100, 100], "features": [{"kind": "valley", "points": [[0, 0], [5, 5]], "width": 8, "depth": -2}])",
         pointer + "features/0/depth", "outside"},
        {R"("size": [100, 100], "features": [{"kind": "valley", "points": [[0, 0], [5, 5]], "width": 8, "depth": 2, "water": 1}])",
         pointer + "features/0/water", ""},
    };
    for (const Case& c : cases) {
        // Each row writes ground.json again, so a new folder and database keep it apart from the
        // rows before.
        ContentTesting::ContentFolder folder;
        AssetDatabase database(folder.Path(), _components, _assets);
        folder.Write("ground.json", GroundTemplate(c.Fields));
        try {
            database.LoadTemplate("ground.json");
            // Does not leave the loop, so one run shows every row that fails.
            ADD_FAILURE() << c.Fields << ": no error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "ground.json") << c.Fields;
            EXPECT_EQ(error.Field(), c.Field) << c.Fields << ": " << error.Message();
            EXPECT_NE(error.Message().find(c.Message), std::string::npos)
                << c.Fields << ": " << error.Message();
        }
    }
}
