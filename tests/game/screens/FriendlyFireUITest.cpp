/*
 * Follows a timed notice through its life by running frames and reading two things: whether its
 * object is active and how large its text is. The fixture gives it a pop of 0.25 s and a stay of
 * 1.5 s, and the tests count frames of 1/60 s against the resulting 2.0 s. Show has to set the
 * start scale at once, because it is read before the next frame runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "screens/FriendlyFireUI.h"

using namespace Engine;
using namespace Volley;

namespace {

constexpr float Pop = 0.25f;
constexpr float Stay = 1.5f;

struct NoticeWorld {
    NoticeWorld() {
        Scene& scene = App.GetScene();
        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& notice = scene.CreateGameObject("FriendlyFire", &canvas.GetTransform());
        TextObject = &scene.CreateGameObject("Text", &notice.GetTransform());
        TextObject->AddComponent<Text>().SetString("FRIENDLY FIRE!");
        Notice = &notice.AddComponent<FriendlyFireUI>();
        Notice->SetDurations(Pop, Stay);
        Notice->SetText(*TextObject);
        // Starts hidden, so a true Shown() in a test comes from Show and not from the setup.
        notice.SetActive(false);
    }
    ~NoticeWorld() { App.GetScene().Clear(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            App.RunFrame();
        }
    }
    bool Shown() const { return Notice->GetGameObject().ActiveSelf(); }
    float Scale() const { return TextObject->GetTransform().LocalScale().x; }

    Application App{std::make_unique<HeadlessPlatform>()};
    GameObject* TextObject = nullptr;
    FriendlyFireUI* Notice = nullptr;
};

}  // namespace

TEST(FriendlyFireUI, PopsInStaysAndPopsOutInRealTimeEvenInSlowMotion) {
    // At 0.1 a notice on scaled time would have lived about 0.2 s after 121 frames and still be
    // popping in, so the later checks need real time.
    for (float timeScale : {1.0f, 0.1f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        NoticeWorld world;
        world.App.GetTime().SetTimeScale(timeScale);
        world.Notice->Show();
        EXPECT_TRUE(world.Shown());
        EXPECT_FLOAT_EQ(world.Scale(), 0.0f);
        world.Frames(8);  // 0.133 s: OutBack rises fast
        EXPECT_GT(world.Scale(), 0.9f);
        world.Frames(22);  // 0.5 s: at full size
        EXPECT_NEAR(world.Scale(), 1.0f, 1e-4f);
        world.Frames(80);  // 1.833 s: shrinking
        EXPECT_LT(world.Scale(), 0.9f);
        EXPECT_TRUE(world.Shown());
        // Frames 119 and 121 bracket the end at frame 120, so rounding in the summed frame times
        // cannot decide the result.
        world.Frames(9);  // 1.983 s
        EXPECT_TRUE(world.Shown());
        world.Frames(2);  // 2.017 s: gone, 2 × 0.25 + 1.5 real seconds after Show
        EXPECT_FALSE(world.Shown());
        EXPECT_FLOAT_EQ(world.Scale(), 0.0f);
    }
}

TEST(FriendlyFireUI, ASecondShowRestartsFromZeroScale) {
    NoticeWorld world;
    world.Notice->Show();
    world.Frames(60);
    ASSERT_NEAR(world.Scale(), 1.0f, 1e-4f);
    world.Notice->Show();
    EXPECT_FLOAT_EQ(world.Scale(), 0.0f);
    // Now 179 frames after the first Show, whose end was due at frame 120: a timer left over from
    // it would already have hidden the notice.
    world.Frames(119);  // the first notice would have ended 60 frames ago
    EXPECT_TRUE(world.Shown());
    world.Frames(2);
    EXPECT_FALSE(world.Shown());
}
