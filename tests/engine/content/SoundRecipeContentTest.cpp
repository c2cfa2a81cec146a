/*
 * Loads SoundRecipe assets from JSON and checks the layers they decode to, or the error that a
 * broken layer raises. The first test uses the fixture's folder and database to read one detailed
 * layer and one minimal one. The second takes only the registries from the fixture and gives each
 * row a folder and database of its own. It matches the error's file and field exactly but its
 * message by a fragment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/EngineContent.h"

using namespace Engine;

namespace {

class SoundRecipeContent : public ::testing::Test {
protected:
    // Runs after _database has been constructed over the empty registries. The loads come later,
    // in the test bodies, so the types are known by then.
    SoundRecipeContent() { RegisterEngineContent(_components, _assets); }

    // Takes the whole JSON list, brackets included, so that a case can also pass an empty one.
    const SoundRecipe& Load(const std::string& layers) {
        _folder.Write("sounds/s.json", R"({"type": "SoundRecipe", "layers": )" + layers + "}");
        return _database.Load<SoundRecipe>("sounds/s.json");
    }

    ContentTesting::ContentFolder _folder;
    ComponentRegistry _components;
    AssetRegistry _assets;
    // Must stay below the folder and registries, which have to be constructed before they are
    // passed in.
    AssetDatabase _database{_folder.Path(), _components, _assets};
};

}  // namespace

TEST_F(SoundRecipeContent, ALayerReadsItsWaveSweepsEnvelopeFilterAndPattern) {
    const SoundRecipe& recipe =
        Load(R"([{"wave": "square", "frequency": [200, 50], "sweep": 0.3, "duty": 0.25,
        "attack": 0.01, "decay": 0.2, "sustain": 0.4, "hold": 0.1, "release": 0.5,
        "filter": {"type": "lowpass", "cutoff": [3000, 300], "resonance": 2},
        "step": 0.5, "notes": [0, null, 7]}, {"wave": "noise"}])");
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(recipe.Layers().size(), 2u);
    const SynthVoice& layer = recipe.Layers()[0];
    EXPECT_EQ(layer.Wave, SynthWave::Square);
    // A pair keeps its file order: [200, 50] gives x = 200 and y = 50.
    EXPECT_EQ(layer.Frequency, Vector2(200.0f, 50.0f));
    EXPECT_FLOAT_EQ(layer.Sustain, 0.4f);
    EXPECT_EQ(layer.Filter, SynthFilterType::LowPass);
    EXPECT_EQ(layer.Cutoff, Vector2(3000.0f, 300.0f));
    ASSERT_EQ(layer.Notes.size(), 3u);
    // A null note becomes an empty optional and keeps its place, so the 7 is still found at index
    // 2.
    EXPECT_FALSE(layer.Notes[1].has_value());
    EXPECT_FLOAT_EQ(*layer.Notes[2], 7.0f);
    // Noise needs no frequency.
    EXPECT_EQ(recipe.Layers()[1].Wave, SynthWave::Noise);
}

TEST_F(SoundRecipeContent, ABrokenLayerIsReportedAtItsField) {
    struct Case {
        const char* Layers;
        // A missing key is reported on the object that lacks it, as /layers/0, and a bad value on
        // the value itself, as /layers/0/wave.
        const char* Field;
        const char* Message;
    };
    // Several rows use noise because it needs no frequency, which keeps the row down to the one
    // fault under test. The row with four zero times is reported on the layer, since no single
    // field is to blame.
    const std::vector<Case> cases{
        {R"([])", "/layers", "must not be empty"},
        {R"([{"frequency": 100}])", "/layers/0", "a sound layer needs a \"wave\""},
        {R"([{"wave": "organ", "frequency": 100}])", "/layers/0/wave", "unknown wave 'organ'"},
        {R"([{"wave": "sine"}])", "/layers/0", "a sine layer needs a \"frequency\""},
        {R"([{"wave": "sine", "frequency": [100, 30000]}])", "/layers/0/frequency", "outside"},
        {R"([{"wave": "sine", "frequency": 100, "sustain": 1.5}])", "/layers/0/sustain",
         "1.5 is outside 0..1"},
        {R"([{"wave": "sine", "frequency": 100, "gain": -0.1}])", "/layers/0/gain", "outside"},
        {R"([{"wave": "noise", "filter": {"type": "lowpass"}}])", "/layers/0/filter",
         "needs a \"type\" and a \"cutoff\""},
        {R"([{"wave": "noise", "notes": []}])", "/layers/0/notes", "non-empty list"},
        {R"([{"wave": "noise", "attack": 0, "decay": 0, "hold": 0, "release": 0}])", "/layers/0",
         "needs a length"},
        {R"([{"wave": "noise", "volume": 1}])", "/layers/0/volume", "unknown"},
    };
    for (const Case& c : cases) {
        ContentTesting::ContentFolder folder;
        AssetDatabase database(folder.Path(), _components, _assets);
        folder.Write("s.json", R"({"type": "SoundRecipe", "layers": )" + std::string(c.Layers) + "}");
        try {
            database.Load<SoundRecipe>("s.json");
            ADD_FAILURE() << c.Layers << ": no error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "s.json") << c.Layers;
            EXPECT_EQ(error.Field(), c.Field) << c.Layers;
            // Looks for a fragment, so the wording around it can change without breaking the row.
            EXPECT_NE(error.Message().find(c.Message), std::string::npos)
                << c.Layers << ": " << error.Message();
        }
    }
}
