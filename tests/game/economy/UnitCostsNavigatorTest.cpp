#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/UnitCostBannerUI.h"
#include "economy/UnitCostsNavigatorService.h"
#include "economy/UnitCostsNavigatorUI.h"
#include "engine/content/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameContent.h"
#include "game/economy/BalanceWorld.h"

using namespace Volley;
using EconomyTest::BalanceWorld;

namespace {

// The balance world with a main camera, a canvas holding the banner
// container, and the navigator service over the level builder.
struct BannersWorld : BalanceWorld {
    BannersWorld() {
        auto& cameraObject = App.GetScene().CreateGameObject("Camera");
        MainCamera = &cameraObject.AddComponent<Engine::Camera>();
        MainCamera->SetMainTag(true);
        MainCamera->SetPixelSize(720, 1280);
        PlaceCamera(-20.0f);
        auto& canvas = App.GetScene().CreateGameObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& container = App.GetScene().CreateGameObject("Costs", &canvas.GetTransform());
        NavigatorUI = &container.AddComponent<UnitCostsNavigatorUI>();
        NavigatorUI->SetBannerTemplate(&BannerTemplate);
        Navigator = std::make_unique<UnitCostsNavigatorService>(*NavigatorUI, Builder);
    }

    // On the z axis at `z`, 2 m up, looking along +z.
    void PlaceCamera(float z) { MainCamera->GetTransform().SetPosition({0.0f, 2.0f, z}); }

    std::vector<UnitCostBannerUI*> Banners() const {
        std::vector<UnitCostBannerUI*> banners;
        NavigatorUI->GetGameObject().GetComponentsInChildren(banners, true);
        return banners;
    }

    static Engine::RectTransform& ContentOf(UnitCostBannerUI& banner) {
        return *banner.GetTransform().GetChild(0).GetGameObject().GetComponent<Engine::RectTransform>();
    }

    Engine::FunctionTemplate BannerTemplate{
        "Banner", [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
            auto& root = scene.CreateGameObject("Banner", parent);
            auto& content = scene.CreateGameObject("Content", &root.GetTransform());
            auto& contentRect = content.AddComponent<Engine::RectTransform>();
            auto& price =
                scene.CreateGameObject("Price", &content.GetTransform()).AddComponent<Engine::Text>();
            auto& banner = root.AddComponent<UnitCostBannerUI>();
            banner.SetTextMesh(price);
            banner.SetContent(contentRect);
            banner.SetMinMaxContentScale({0.5f, 1.2f});
            banner.SetDistance(40.0f);
            return root;
        }};
    Engine::Camera* MainCamera = nullptr;
    UnitCostsNavigatorUI* NavigatorUI = nullptr;
    std::unique_ptr<UnitCostsNavigatorService> Navigator;
};

}  // namespace

TEST(UnitCostBannerUI, PricesAsShortAmounts) {
    struct Case {
        float Cost;
        const char* Text;
    };
    const Case cases[] = {
        {0.0f, "0$"},
        {999.0f, "999$"},
        {1000.0f, "1k$"},
        {1500.0f, "1.5k$"},
        {1234.0f, "1.234k$"},
        {12345.0f, "12.345k$"},
        {999999.0f, "999.999k$"},
        {1000000.0f, "1m$"},
        {2500000.0f, "2.5m$"},
        {-5.0f, "-5$"},
        {1999.5f, "2k$"},
        {1234567.0f, "1.235m$"},
        // At the rounding edge: the quotient's 7 digits end on a 5 while the
        // float lies just below it.
        {2003500.0f, "2.004m$"},
        {2019500.0f, "2.02m$"},
        {1000500.0f, "1.001m$"},
        {1000450.0f, "1m$"},
        {9999500.0f, "10m$"},
        {999999.5f, "1000k$"},
        {16777217.0f, "16.777m$"},
        {2147483647.0f, "2147.484m$"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitCostBannerUI::ToText(c.Cost), c.Text) << c.Cost;
    }
}

TEST(UnitCostBannerUI, ContentShrinksWithDepthUpToTheDistance) {
    UnitCostBannerUI banner;
    banner.SetMinMaxContentScale({0.5f, 1.2f});
    banner.SetDistance(40.0f);
    const float cases[][2] = {{0.0f, 1.2f}, {20.0f, 0.85f}, {40.0f, 0.5f}, {80.0f, 0.5f}, {-10.0f, 1.2f}};
    for (const auto& [depth, scale] : cases) {
        EXPECT_FLOAT_EQ(banner.ContentScaleAt(depth), scale) << depth;
    }
}

TEST(UnitCostsNavigator, BannersLabelTheEnemiesAliveAtShowAndFollowThemUntilHide) {
    BannersWorld world;
    auto enemies = world.Fill(world.Enemy, {3, 3, 3});
    world.Fill(world.Player, {5});
    enemies[1]->Dead();

    world.Navigator->Show();
    auto banners = world.Banners();
    ASSERT_EQ(banners.size(), 2u);
    const Engine::Vector3 above = enemies[0]->GetTransform().Position() + Engine::Vector3(0.0f, 2.0f, 0.0f);
    for (UnitCostBannerUI* banner : banners) {
        EXPECT_EQ(banner->GetTransform()
                      .GetChild(0)
                      .GetChild(0)
                      .GetGameObject()
                      .GetComponent<Engine::Text>()
                      ->String(),
                  "1$");
        // Placed in the frame of Show, over its unit, at 20 m depth.
        const Engine::Vector3 screen = world.MainCamera->WorldToScreenPoint(above);
        EXPECT_NEAR(banner->GetTransform().Position().x, screen.x, 1e-3f);
        EXPECT_NEAR(banner->GetTransform().Position().y, screen.y, 1e-3f);
        EXPECT_TRUE(BannersWorld::ContentOf(*banner).GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(BannersWorld::ContentOf(*banner).GetTransform().LocalScale().x, 0.85f);
    }

    // A unit that dies keeps its banner; a second Show adds to the first.
    enemies[0]->Dead();
    world.App.RunFrame();
    EXPECT_EQ(world.Banners().size(), 2u);
    world.Navigator->Show();
    EXPECT_EQ(world.Banners().size(), 3u);

    // On the camera's depth plane and behind it the content is hidden; behind,
    // the banner still follows its unit; on the plane, where the unit has no
    // screen point, it stays where it was.
    world.PlaceCamera(0.0f);
    world.App.RunFrame();
    for (UnitCostBannerUI* banner : world.Banners()) {
        EXPECT_FALSE(BannersWorld::ContentOf(*banner).GetGameObject().ActiveSelf());
        EXPECT_NEAR(banner->GetTransform().Position().z, 20.0f, 1e-3f);
    }
    world.PlaceCamera(20.0f);
    world.App.RunFrame();
    for (UnitCostBannerUI* banner : world.Banners()) {
        EXPECT_FALSE(BannersWorld::ContentOf(*banner).GetGameObject().ActiveSelf());
        EXPECT_NEAR(banner->GetTransform().Position().z, -20.0f, 1e-3f);
    }

    world.Navigator->Hide();
    world.App.RunFrame();
    EXPECT_TRUE(world.Banners().empty());
    world.Navigator->Hide();  // nothing to remove
    world.App.RunFrame();
    EXPECT_TRUE(world.Banners().empty());
}

// A squad of 25 in a 5 x 5 grid, 1.5 m apart, seen from behind: with the
// shipped banner their prices used to pile into one heap.
TEST(UnitCostsNavigator, OverlappingBannersLeaveTheNearestReadableAndFadeTheOnesBehind) {
    BannersWorld world;
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    RegisterGameContent(components, assets);
    Engine::AssetDatabase content(VOLLEY_CONTENT_DIR, components, assets);
    world.NavigatorUI->SetBannerTemplate(&content.LoadTemplate("ui/cost_banner.json"));
    world.Configs.push_back(std::make_unique<UnitConfig>(3.0f, 6.0f, 0.2f, 2.0f, 100, 1, false));
    UnitsSquad::Data squad;
    for (int i = 0; i < 25; ++i) {
        const Engine::Vector3 slot{1.5f * static_cast<float>(i % 5 - 2), 0.0f,
                                   1.5f * static_cast<float>(i / 5)};
        squad.Units.emplace_back(&world.AddUnit(slot, 0.0f, *world.Configs.back()));
    }
    std::vector<UnitsSquad::Data> squads;
    squads.push_back(std::move(squad));
    world.Enemy.SetSquads(std::move(squads));
    world.Navigator->Show();
    for (int frame = 0; frame < 30; ++frame) {
        world.App.RunFrame();
    }

    struct Shown {
        Engine::UiRect Rect;
        float Depth;
        float Alpha;
    };
    std::vector<Shown> banners;
    for (UnitCostBannerUI* banner : world.Banners()) {
        banners.push_back({banner->ContentRect(), banner->Depth(), banner->Alpha()});
    }
    ASSERT_EQ(banners.size(), 25u);
    auto overlap = [](const Engine::UiRect& a, const Engine::UiRect& b) {
        return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    };
    int readable = 0;
    for (const Shown& banner : banners) {
        // Fully faded in or out once the fade has had its time.
        EXPECT_TRUE(banner.Alpha == 0.0f || banner.Alpha == 1.0f) << banner.Alpha;
        if (banner.Alpha < 1.0f) {
            // A faded banner hides behind a nearer one that shows.
            const bool behindAShownOne = std::any_of(banners.begin(), banners.end(), [&](const Shown& other) {
                // Banners of one rank stand at the same depth: the first of them stays.
                return other.Alpha == 1.0f && other.Depth <= banner.Depth && overlap(other.Rect, banner.Rect);
            });
            EXPECT_TRUE(behindAShownOne);
            continue;
        }
        ++readable;
        for (const Shown& other : banners) {
            if (&other != &banner && other.Alpha == 1.0f) {
                EXPECT_FALSE(overlap(other.Rect, banner.Rect)) << "two shown banners overlap";
            }
        }
    }
    // At 20 m a banner is wider than three soldiers: the two ends of the front
    // rank keep their prices, everything behind them fades.
    EXPECT_GE(readable, 2);
    EXPECT_LT(readable, 25);

    // Moving closer spreads the banners apart on the screen: more show again.
    world.PlaceCamera(-6.0f);
    for (int frame = 0; frame < 30; ++frame) {
        world.App.RunFrame();
    }
    int closer = 0;
    for (UnitCostBannerUI* banner : world.Banners()) {
        closer += banner->Alpha() == 1.0f ? 1 : 0;
    }
    EXPECT_GT(closer, readable);
}
