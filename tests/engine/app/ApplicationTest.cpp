#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <stdexcept>

#include "engine/app/HeadlessPlatform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/DebugGui.h"

using namespace Engine;

namespace {

// A window in the screen's top-left corner holding one big button.
const UiRect WindowArea{0.0f, 1280.0f - 400.0f, 400.0f, 400.0f};
// Inside the button whatever the exact padding and title bar height.
const Vector2 OnTheButton{150.0f, 1280.0f - 150.0f};

class DebugPanel final : public Component {
public:
    int Clicks = 0;
    bool WantedPointerWhilePressed = false;

protected:
    void Update() override {
        DebugGui& gui = GetContext().Get<DebugGui>();
        if (gui.BeginWindow("Tuning", WindowArea) && gui.Button("Spawn", {300.0f, 200.0f})) {
            ++Clicks;
        }
        gui.EndWindow();
        WantedPointerWhilePressed = WantedPointerWhilePressed || gui.WantsPointer();
    }
};

struct ScriptedApplication {
    ScriptedApplication() {
        auto platform = std::make_unique<HeadlessPlatform>();
        platform->SetScript(&script);
        application = std::make_unique<Application>(std::move(platform));
        panel = &application->GetScene().CreateGameObject("Panel").AddComponent<DebugPanel>();
    }

    void RunUntilIdle() {
        while (!script.IsIdle()) {
            application->RunFrame();
        }
        application->RunFrame();
    }

    ScriptedInputSource script;
    std::unique_ptr<Application> application;
    DebugPanel* panel = nullptr;
};

// A 1080 × 2400 phone.
class TallPlatform final : public IPlatform {
public:
    void PollEvents(Application&) override {}
    float NextFrameDelta() override { return 1.0f / 60.0f; }
    bool IsHeadless() const override { return true; }
    Vector2 ScreenSize() const override { return {1080.0f, 2400.0f}; }
    void EndFrame(Application&) override {}
};

class AspectAtStart final : public Component {
public:
    float Aspect = 0.0f;

protected:
    void Start() override { Aspect = Camera::MainOf(GetScene())->Aspect(); }
};

}  // namespace

// Whatever starts in the first frame sees the camera at the screen's size,
// though the renderer only sets it when the frame is drawn.
// The font baked on a worker before the application existed is the one its
// texts use; one that failed to bake leaves texts blank and the game running.
TEST(Application, TakesTheFontBakedElsewhereOrPlaysOnWithoutOne) {
    std::promise<std::unique_ptr<FontAtlas>> baked;
    auto atlas = std::make_unique<FontAtlas>();
    const FontAtlas* font = atlas.get();
    baked.set_value(std::move(atlas));
    Application withFont(std::make_unique<HeadlessPlatform>(), baked.get_future());
    EXPECT_EQ(withFont.Context().Find<FontAtlas>(), font);

    std::promise<std::unique_ptr<FontAtlas>> failed;
    failed.set_exception(
        std::make_exception_ptr(std::runtime_error("missing.ttf: cannot read the font file")));
    testing::internal::CaptureStderr();
    Application withoutFont(std::make_unique<HeadlessPlatform>(), failed.get_future());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.ttf: cannot read the font file"),
              std::string::npos);
    EXPECT_EQ(withoutFont.Context().Find<FontAtlas>(), nullptr);
    withoutFont.RunFrame();
    EXPECT_EQ(withoutFont.GetTime().FrameCount(), 1);
}

TEST(Application, TheMainCameraHasTheScreensSizeBeforeTheFrameStartsAnything) {
    Application application(std::make_unique<TallPlatform>());
    auto& camera = application.GetScene().CreateGameObject("Camera").AddComponent<Camera>();
    auto& probe = application.GetScene().CreateGameObject("Probe").AddComponent<AspectAtStart>();
    application.RunFrame();
    EXPECT_EQ(camera.PixelWidth(), 1080);
    EXPECT_EQ(camera.PixelHeight(), 2400);
    EXPECT_FLOAT_EQ(probe.Aspect, 1080.0f / 2400.0f);
    application.GetScene().Clear();
}

TEST(Application, TheFirstTouchDrivesTheDebugGuiFromTheBottomLeft) {
    ScriptedApplication run;
    ASSERT_NE(run.application->GetDebugGui(), nullptr);
    // Mirrored top to bottom, the same point misses the window.
    run.script.Wait(1).Tap({OnTheButton.x, 1280.0f - OnTheButton.y});
    run.RunUntilIdle();
    EXPECT_EQ(run.panel->Clicks, 0);
    EXPECT_FALSE(run.panel->WantedPointerWhilePressed);

    run.script.Tap(OnTheButton);
    run.RunUntilIdle();
    EXPECT_EQ(run.panel->Clicks, 1);
    EXPECT_TRUE(run.panel->WantedPointerWhilePressed);

    // Held while it slides off the button, the finger clicks nothing when lifted.
    run.script.Press(OnTheButton).Wait(2).MoveTo({600.0f, 200.0f}, 3).Release();
    run.RunUntilIdle();
    EXPECT_EQ(run.panel->Clicks, 1);
}

namespace {

class UpdateCounter final : public Component {
public:
    int Updates = 0;

protected:
    void Update() override { ++Updates; }
};

NavMeshBuildInput Ground() {
    NavMeshBuildInput input;
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, 60.0f, 60.0f);
    return input;
}

// What starts with a mesh carved in the background starts at the same point
// of game time whether frames wait for the worker or hold until it is done,
// and held frames leave time and the scene as they were.
TEST(Application, AMeshStillCarvingFinishesBeforeTheNextStepWhetherFramesWaitOrHold) {
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "frames hold" : "frames wait");
        Application application(std::make_unique<HeadlessPlatform>());
        application.SetHoldWhileBuilding(hold);
        auto& counter = application.GetScene().CreateGameObject("Counter").AddComponent<UpdateCounter>();
        application.RunFrame();
        auto mesh = NavMesh::BuildInBackground(Ground());
        application.Context().Set(mesh.get());
        int64_t framesAtReady = -1;
        int updatesAtReady = -1;
        mesh->WhenBuilt([&] {
            framesAtReady = application.GetTime().FrameCount();
            updatesAtReady = counter.Updates;
        });
        while (mesh->IsBuilding()) {
            application.RunFrame();
            EXPECT_EQ(application.GetTime().FrameCount(), mesh->IsBuilding() ? 1 : 2);
            EXPECT_EQ(counter.Updates, mesh->IsBuilding() ? 1 : 2);
        }
        EXPECT_EQ(framesAtReady, 1);
        EXPECT_EQ(updatesAtReady, 1);
        EXPECT_FALSE(mesh->IsEmpty());
        EXPECT_NEAR(application.GetTime().GameTime(), 2.0 / 60.0, 1e-6);
        application.Context().Forget(*mesh);
    }
}

}  // namespace
