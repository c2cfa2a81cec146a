#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// Adds up the game time its own scene's clock reports, frame by frame.
class ClockReader final : public Component {
public:
    double Seen = 0.0;

protected:
    void Update() override { Seen += GetContext().Get<Time>().Delta(); }
};

// A running game of its own: a ball above the ground and a clock reader.
struct Game {
    Application App{std::make_unique<HeadlessPlatform>()};
    Rigidbody* Ball = nullptr;
    ClockReader* Reader = nullptr;

    Game() {
        Scene& scene = App.GetScene();
        auto& ground = scene.CreateGameObject("Ground").AddComponent<BoxCollider>();
        ground.SetSize({20, 1, 20});
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        auto& ball = scene.CreateGameObject("Ball");
        ball.GetTransform().SetPosition({0, 5, 0});
        ball.AddComponent<SphereCollider>();
        Ball = &ball.AddComponent<Rigidbody>();
        Reader = &scene.CreateGameObject("Reader").AddComponent<ClockReader>();
    }
    ~Game() { App.GetScene().Clear(); }
    float Height() const { return Ball->GetTransform().Position().y; }
};

}  // namespace

TEST(EngineContext, AskingForAMissingServiceNamesItAndOptionalOnesReadNull) {
    EngineContext context;
    EXPECT_EQ(context.Find<Time>(), nullptr);
    try {
        context.Get<PreferenceStore>();
        FAIL() << "a missing store was handed out";
    } catch (const MissingServiceError& error) {
        EXPECT_NE(std::string(error.what()).find("no PreferenceStore in this engine context"),
                  std::string::npos)
            << error.what();
    }
    MemoryAnalytics analytics;
    context.Provide(analytics);  // found as the engine type it is
    EXPECT_EQ(&context.Get<Analytics>(), &analytics);
}

TEST(EngineContext, ForgettingAServiceLeavesItsSuccessorInPlace) {
    EngineContext context;
    Time first;
    Time second;
    context.Provide(first);
    context.Provide(second);
    context.Forget(first);  // the older one dies after its successor was named
    EXPECT_EQ(context.Find<Time>(), &second);
    context.Forget(second);
    EXPECT_EQ(context.Find<Time>(), nullptr);
}

TEST(EngineContext, TwoGamesInOneProcessKeepTheirOwnClockAndPhysics) {
    Game slow;
    Game still;
    slow.App.GetTime().SetTimeScale(0.5f);
    for (int frame = 0; frame < 60; ++frame) {
        slow.App.RunFrame();
    }
    // One second of real time at half speed in the first game; the second
    // game ran no frame, so its ball hangs where it was and its clock is at 0.
    EXPECT_NEAR(slow.Reader->Seen, 0.5, 1e-4);
    EXPECT_NEAR(slow.App.GetTime().GameTime(), 0.5, 1e-4);
    EXPECT_LT(slow.Height(), 4.0f);
    EXPECT_FLOAT_EQ(still.Height(), 5.0f);
    EXPECT_EQ(still.Reader->Seen, 0.0);
    EXPECT_EQ(still.App.GetTime().FrameCount(), 0);

    for (int frame = 0; frame < 30; ++frame) {
        still.App.RunFrame();
    }
    // Now the second one runs at its own full speed and leaves the first alone.
    EXPECT_NEAR(still.Reader->Seen, 0.5, 1e-4);
    EXPECT_NEAR(slow.Reader->Seen, 0.5, 1e-4);
    EXPECT_LT(still.Height(), 5.0f);
    EXPECT_EQ(slow.App.GetTime().FrameCount(), 60);
}
