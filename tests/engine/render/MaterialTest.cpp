/*
 * Pins down how a material keeps its parameters. Property names resolve to integer ids, and a
 * value written by name or id reads back through either, or through a dedicated accessor where
 * there is one. The tests also cover defaults, caller-supplied fallbacks and the independence of
 * copies.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color;
using Engine::Material;

TEST(MaterialTest, NamesResolveToStableIds) {
    EXPECT_EQ(Material::PropertyToId("_BaseColor"), Material::BaseColorId);
    EXPECT_EQ(Material::PropertyToId("_Saturation"), Material::SaturationId);
    EXPECT_EQ(Material::PropertyToId("_Emission"), Material::EmissionId);
    // This name is not compared with a predefined id, only with itself and another name.
    int glossiness = Material::PropertyToId("_Glossiness");
    EXPECT_EQ(Material::PropertyToId("_Glossiness"), glossiness);
    EXPECT_NE(Material::PropertyToId("_Metallic"), glossiness);
}

TEST(MaterialTest, HonouredParametersHaveDefaultsAndReadBackByNameOrId) {
    Material material;
    EXPECT_EQ(material.GetColor("_BaseColor"), Color::White());
    EXPECT_FLOAT_EQ(material.GetFloat("_Saturation"), 1.0f);
    EXPECT_EQ(material.GetColor("_Emission"), Color::Black());

    // Written by id and read by accessor and by name, so the routes must reach one value.
    material.SetFloat(Material::SaturationId, 0.25f);
    material.SetColor("_BaseColor", Color{0.1f, 0.2f, 0.3f});
    EXPECT_FLOAT_EQ(material.Saturation(), 0.25f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Saturation"), 0.25f);
    EXPECT_EQ(material.BaseColor(), (Color{0.1f, 0.2f, 0.3f}));
}

TEST(MaterialTest, OtherParametersAreStoredAndFallBackWhenMissing) {
    Material material;
    int glow = Material::PropertyToId("_Glow");
    EXPECT_FALSE(material.HasProperty(glow));
    EXPECT_FLOAT_EQ(material.GetFloat(glow, 7.0f), 7.0f);
    material.SetFloat(glow, 2.0f);
    // A second write replaces the first value.
    material.SetFloat(glow, 3.0f);
    EXPECT_TRUE(material.HasProperty(glow));
    EXPECT_FLOAT_EQ(material.GetFloat(glow), 3.0f);
    // A float and a colour of different names do not mix.
    material.SetColor("_Tint", Color{0.5f, 0.5f, 0.5f});
    // The id exists but holds a float, so the colour lookup gives the caller's fallback.
    EXPECT_EQ(material.GetColor(glow, Color::Clear()), Color::Clear());
    EXPECT_EQ(material.GetColor("_Tint"), (Color{0.5f, 0.5f, 0.5f}));
}

TEST(MaterialTest, ACopyIsIndependent) {
    Material original("Tank");
    original.SetColor("_BaseColor", Color{0.0f, 1.0f, 0.0f});
    // One parameter with an accessor and one without, so the copy is checked for both kinds.
    original.SetFloat("_Glow", 1.0f);
    Material copy(original);
    copy.SetColor("_BaseColor", Color::Black());
    copy.SetFloat("_Glow", 5.0f);
    EXPECT_EQ(original.BaseColor(), (Color{0.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(original.GetFloat("_Glow"), 1.0f);
}

}  // namespace
