/*
 * Checks copy-on-write materials and the list of renderers to draw. Renderers may point at one
 * shared material until GetMaterial gives one of them its own copy; SetSharedMaterial discards
 * that copy again. The static Enabled list follows component state, object state and destruction.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/scene/Scene.h"

namespace {

using Engine::Color;
using Engine::Material;
using Engine::MeshRenderer;

// Compares addresses, so the very same component must be listed, not one with equal settings.
bool IsEnabled(const MeshRenderer& renderer) {
    const auto& enabled = MeshRenderer::Enabled();
    return std::find(enabled.begin(), enabled.end(), &renderer) != enabled.end();
}

class MeshRendererTest : public ::testing::Test {
protected:
    MeshRenderer& AddRenderer(std::shared_ptr<Material> material) {
        return scene.CreateGameObject("Soldier").AddComponent<MeshRenderer>(Engine::Mesh::Box(),
                                                                            std::move(material));
    }

    Engine::Scene scene;
};

TEST_F(MeshRendererTest, WritingOneRenderersMaterialLeavesTheOthersSharingIt) {
    auto shared = std::make_shared<Material>("Soldier");
    shared->SetColor("_BaseColor", Color{1.0f, 0.0f, 0.0f});
    MeshRenderer& first = AddRenderer(shared);
    MeshRenderer& second = AddRenderer(shared);

    // This call makes the copy, before anything is written; the reference is kept to check that
    // later calls return the same object.
    Material& own = first.GetMaterial();
    own.SetFloat("_Saturation", 0.0f);
    own.SetColor("_BaseColor", Color::Grey(0.5f));

    EXPECT_TRUE(first.HasOwnMaterial());
    EXPECT_NE(first.SharedMaterial(), shared);
    EXPECT_EQ(first.SharedMaterial().get(), &own);
    EXPECT_EQ(own.Name(), "Soldier");
    // The copy started from the shared values, and the writes went to the copy only.
    EXPECT_EQ(second.SharedMaterial(), shared);
    EXPECT_FALSE(second.HasOwnMaterial());
    EXPECT_FLOAT_EQ(shared->Saturation(), 1.0f);
    EXPECT_EQ(shared->BaseColor(), (Color{1.0f, 0.0f, 0.0f}));
    // Later accesses reuse the same copy.
    EXPECT_EQ(&first.GetMaterial(), &own);
    EXPECT_FLOAT_EQ(first.GetMaterial().Saturation(), 0.0f);
}

TEST_F(MeshRendererTest, ARendererWithoutMaterialDrawsTheDefaultAndCopiesItOnWrite) {
    MeshRenderer& renderer = AddRenderer(nullptr);
    EXPECT_EQ(renderer.SharedMaterial(), Material::Default());
    renderer.GetMaterial().SetColor("_BaseColor", Color::Black());
    // The default material serves other renderers too, so a write reaching it would recolour them
    // as well.
    EXPECT_EQ(Material::Default()->BaseColor(), Color::White());
}

TEST_F(MeshRendererTest, SettingASharedMaterialDropsTheOwnCopy) {
    MeshRenderer& renderer = AddRenderer(std::make_shared<Material>());
    // Called only for its side effect: it creates the own copy that the next step must drop.
    renderer.GetMaterial();
    auto replacement = std::make_shared<Material>();
    renderer.SetSharedMaterial(replacement);
    EXPECT_FALSE(renderer.HasOwnMaterial());
    // The replacement is shared as well, so asking for a writable material must copy again.
    EXPECT_NE(&renderer.GetMaterial(), replacement.get());
}

TEST_F(MeshRendererTest, OnlyActiveEnabledRenderersAreListedForDrawing) {
    MeshRenderer& first = AddRenderer(nullptr);
    MeshRenderer& second = AddRenderer(nullptr);
    MeshRenderer& third = AddRenderer(nullptr);
    EXPECT_TRUE(IsEnabled(first) && IsEnabled(second) && IsEnabled(third));

    // Two separate ways off the list: disabling the component and deactivating its object.
    first.SetEnabled(false);
    second.GetGameObject().SetActive(false);
    EXPECT_FALSE(IsEnabled(first));
    EXPECT_FALSE(IsEnabled(second));
    EXPECT_TRUE(IsEnabled(third));

    second.GetGameObject().SetActive(true);
    scene.Destroy(third.GetGameObject());
    // Destruction is carried out here, so the list is checked only afterwards.
    scene.ProcessDestroyed();
    EXPECT_TRUE(IsEnabled(second));
    // Only the second is left: the first is still disabled and the third destroyed. The list is
    // static, so a renderer left over from another test's scene would also break this count.
    EXPECT_EQ(MeshRenderer::Enabled().size(), 1u);
}

}  // namespace
