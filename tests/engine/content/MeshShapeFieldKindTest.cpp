/*
 * Checks which JSON forms a MeshRenderer's mesh field accepts and which errors the others raise.
 * Each case is pasted into a template with a single object and loaded through a database that
 * knows the engine's own types. Good cases are then instantiated in a scene, and their mesh is
 * compared with the one Mesh::Of gives for the expected shape. Bad cases must stop at the load
 * with an error that names the file and the field.
 */
#include "engine/content/MeshShapeFieldKind.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/EngineContent.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

struct ModelContent {
    // The members, Database included, are constructed before this body runs, so the registries are
    // handed over empty and filled here, ahead of the first load.
    ModelContent() { RegisterEngineContent(Components, Assets); }

    // The argument is raw JSON, so a shape name must bring its own quotes. It lands in the root's
    // component 0, hence the /root/components/0/mesh paths below.
    const ContentTemplate& Load(const std::string& mesh) {
        Folder.Write("props/part.json", R"({"template": "Part", "root": {"name": "Part", "components": [
            {"type": "MeshRenderer", "mesh": )" +
                                            mesh + "}]}}");
        return Database.LoadTemplate("props/part.json");
    }

    ContentTesting::ContentFolder Folder;
    ComponentRegistry Components;
    AssetRegistry Assets;
    AssetDatabase Database{Folder.Path(), Components, Assets};
    // Declared last, so the scene is destroyed before the database its templates came from.
    Scene World;
};

// The defaults are what a case expects when its JSON leaves a parameter out: a frustum with only
// "top": 0 must still get 12 segments.
MeshShape Shaped(MeshShape::Kind kind, int segments = 12, float top = 0.5f) {
    MeshShape shape;
    shape.Shape = kind;
    shape.Segments = segments;
    shape.Top = top;
    return shape;
}

}  // namespace

TEST(MeshShapeContent, AMeshIsAShapeNameOrAShapeWithItsParameters) {
    struct Case {
        const char* Json;
        MeshShape Expected;
    };
    const Case cases[] = {
        {R"("box")", Shaped(MeshShape::Kind::Box)},
        {R"("wedge")", Shaped(MeshShape::Kind::Wedge)},
        {R"("ramp")", Shaped(MeshShape::Kind::Ramp)},
        {R"({"shape": "cone", "segments": 6})", Shaped(MeshShape::Kind::Cone, 6)},
        {R"({"shape": "frustum", "segments": 4, "top": 0.7})", Shaped(MeshShape::Kind::Frustum, 4, 0.7f)},
        {R"({"shape": "frustum", "top": 0})", Shaped(MeshShape::Kind::Frustum, 12, 0.0f)},
    };
    for (const Case& c : cases) {
        // Every case writes the same props/part.json, so each gets its own folder and database and
        // cannot see an earlier load.
        ModelContent content;
        GameObject& part = content.World.Instantiate(content.Load(c.Json));
        // Compares pointers, not geometry, so it passes only if equal shapes share one mesh.
        EXPECT_EQ(part.GetComponent<MeshRenderer>()->GetMesh().get(), Mesh::Of(c.Expected).get()) << c.Json;
        content.World.Clear();
    }
}

TEST(MeshShapeContent, BadShapesAndParametersAreReportedAtTheirField) {
    struct Case {
        const char* Json;
        const char* Field;
        const char* Message;
    };
    // The segment rows sit just outside both ends of the range: 2 and 33 against 3 to 32.
    const Case cases[] = {
        {R"("pyramid")", "/root/components/0/mesh", "unknown mesh 'pyramid'"},
        {R"({"segments": 4})", "/root/components/0/mesh", "needs a \"shape\""},
        {R"({"shape": "cone", "segments": 2})", "/root/components/0/mesh/segments", "must be 3 to 32, got 2"},
        {R"({"shape": "cone", "segments": 33})", "/root/components/0/mesh/segments",
         "must be 3 to 32, got 33"},
        {R"({"shape": "cone", "segments": 4.5})", "/root/components/0/mesh/segments", "expected an integer"},
        {R"({"shape": "frustum", "top": 1.5})", "/root/components/0/mesh/top", "must be 0 to 1"},
        {R"({"shape": "frustum", "top": -0.1})", "/root/components/0/mesh/top", "must be 0 to 1"},
        {R"({"shape": "cone", "top": 0.5})", "/root/components/0/mesh/top", "only frusta have a top"},
        {R"({"shape": "box", "segments": 8})", "/root/components/0/mesh/segments",
         "only cones and frusta have segments"},
        {R"({"shape": "wedge", "height": 2})", "/root/components/0/mesh/height", "unknown field"},
    };
    for (const Case& c : cases) {
        ModelContent content;
        try {
            content.Load(c.Json);
            // Records the failure and goes on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.Json << " loaded";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "props/part.json");
            EXPECT_EQ(error.Field(), c.Field) << c.Json;
            EXPECT_NE(error.Message().find(c.Message), std::string::npos) << error.what();
        }
    }
}
