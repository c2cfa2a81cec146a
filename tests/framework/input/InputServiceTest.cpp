/*
 * Checks that InputService turns raw touches and mouse events into started, held and ended
 * streams, and that touches on the UI are flagged or kept from the game. Most tests use
 * InputWorld, which scripts touches, advances frames by hand and records events as text. The tests
 * that involve UI run a whole headless Application instead, because UI elements and debug windows
 * have to be processed in the same frames as the input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/DebugGui.h"
#include "framework/input/DescktopInput.h"
#include "framework/input/InputService.h"
#include "framework/input/MobileInput.h"

using namespace Engine;
using Gantry::IInputService;
using Gantry::InputService;

namespace {

// The service is built with a context that is still empty, so Initialize may run only after the
// constructor has provided the time, streams and input. The subscriptions are declared last and
// end first, while the event list they write to still exists.
struct InputWorld {
    Time time;
    FrameStreams streams{time};
    Input input;
    ScriptedInputSource script;
    EngineContext context;
    InputService service{context};
    std::vector<std::string> events;
    CompositeDisposable subscriptions;

    InputWorld() {
        context.Provide(time, streams, input);
        service.Initialize();
        auto record = [this](const char* kind) {
            return [this, kind](const IInputService::Event& data) {
                // An event reads as its kind, the number of its touch phase and its horizontal
                // movement cut to a whole number: "held 1 30" is a moved touch that went 30 to the
                // right.
                events.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(data->Phase())) +
                                 " " + std::to_string(static_cast<int>(data->Delta().x)));
            };
        };
        service.TouchStarted().Subscribe(record("started")).AddTo(subscriptions);
        service.Touched().Subscribe(record("held")).AddTo(subscriptions);
        service.TouchEnded().Subscribe(record("ended")).AddTo(subscriptions);
    }

    // The order matters: the input starts a new frame, the script applies its touches to it, and
    // only then does the update stream let the service read them.
    void Frame() {
        time.Advance(1.0f / 60.0f);
        input.BeginFrame();
        script.Step(input);
        streams.PublishUpdate();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
};

}  // namespace

TEST(InputService, TapOnConsecutiveFramesIsOneStartAndOneEnd) {
    InputWorld world;
    world.Frame();  // the service reads from the frame after its start
    world.script.Press({100, 100}).Release();
    // One frame more than the press and the release need, so a repeated event would show up.
    world.Frames(3);
    EXPECT_EQ(world.events, (std::vector<std::string>{"started 0 0", "ended 3 0"}));
}

// Each service reads the input of its own engine context: a tap in one game
// is not heard by another living in the same process.
TEST(InputService, TwoServicesOfTwoContextsHearOnlyTheirOwnTouches) {
    InputWorld first;
    InputWorld second;
    first.Frame();
    second.Frame();
    first.script.Tap({100, 100});
    first.Frames(3);
    // The second world runs as many frames as the first but has no script of its own, so an event
    // here could only have come from the other context.
    second.Frames(3);
    EXPECT_EQ(first.events, (std::vector<std::string>{"started 0 0", "ended 3 0"}));
    EXPECT_TRUE(second.events.empty());
}

TEST(InputService, HeldFingerReportsEveryFrameAndDragsCarryTheirDelta) {
    InputWorld world;
    world.Frame();
    world.script.Press({100, 100}).Wait(2).MoveTo({130, 100}, 1);
    world.Frames(5);
    // Five frames may add further held events after the drag, so only the first four are compared.
    ASSERT_GE(world.events.size(), 4u);
    EXPECT_EQ(world.events[0], "started 0 0");
    EXPECT_EQ(world.events[1], "held 2 0");  // stationary, no movement
    EXPECT_EQ(world.events[2], "held 2 0");
    // The finger went from 100 to 130 in one frame.
    EXPECT_EQ(world.events[3], "held 1 30");
}

TEST(InputService, CanceledTouchIsHeldNeverEnded) {
    InputWorld world;
    world.Frame();
    world.script.Press({10, 10}).Cancel();
    world.Frames(3);
    // Cancellation arrives in the held stream with phase 4, so a listener that waits only for the
    // ended stream is not told of it.
    EXPECT_EQ(world.events, (std::vector<std::string>{"started 0 0", "held 4 0"}));
}

TEST(InputService, OnlyTheFirstTouchIsFollowed) {
    InputWorld world;
    world.Frame();
    // The second finger moves from 500 to 600 while the first stays still, so a movement of 100 in
    // the record would mean the wrong finger was followed.
    world.script.Press({10, 10}, 0).Press({500, 500}, 1).MoveTo({600, 500}, 1, 1);
    world.Frames(4);
    for (const auto& event : world.events) {
        EXPECT_EQ(event.find(" 100"), std::string::npos) << event;
    }
}

TEST(InputService, DisposeStopsReportingButKeepsSubscribers) {
    InputWorld world;
    world.Frame();
    // Disposed after a frame has already run, so the service was reading input until now.
    world.service.Dispose();
    world.script.Tap({1, 1});
    world.Frames(3);
    EXPECT_TRUE(world.events.empty());
}

TEST(DescktopInput, PressHasNoDeltaFirstHeldFrameHasTheMovementReleaseHasNone) {
    InputWorld world;
    Gantry::DescktopInput mouse(world.context);
    auto frame = [&](InputEvent event) {
        // The update stream is not published here, so the world's own service stays idle and the
        // mouse reader is tested alone.
        world.input.BeginFrame();
        world.input.ApplyEvent(event);
        bool reported = mouse.ProcessTouch();
        return std::make_tuple(reported, mouse.Phase(), mouse.Delta().x);
    };
    using Kind = InputEvent::Kind;
    InputEvent down = InputEvent::Mouse(Kind::MouseDown, MouseButton::Left, {100, 100});
    EXPECT_EQ(frame(down), std::make_tuple(true, TouchPhase::Began, 0.0f));
    EXPECT_EQ(frame(InputEvent::Mouse(Kind::MouseMove, MouseButton::Left, {125, 100})),
              std::make_tuple(true, TouchPhase::Moved, 25.0f));
    // The same position as in the frame before: a move event without any movement counts as
    // stationary.
    EXPECT_EQ(frame(InputEvent::Mouse(Kind::MouseMove, MouseButton::Left, {125, 100})),
              std::make_tuple(true, TouchPhase::Stationary, 0.0f));
    EXPECT_EQ(frame(InputEvent::Mouse(Kind::MouseUp, MouseButton::Left, {125, 100})),
              std::make_tuple(true, TouchPhase::Ended, 0.0f));
    // A frame after the release with no event: there is no touch left to report.
    world.input.BeginFrame();
    EXPECT_FALSE(mouse.ProcessTouch());
}

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestScene.h"

TEST(InputService, TouchesOverUiAreReportedAndFlagged) {
    auto platform = std::make_unique<HeadlessPlatform>();
    ScriptedInputSource script;
    platform->SetScript(&script);
    Application application(std::move(platform));
    Scene& scene = application.GetScene();
    Canvas& canvas = Testing::AddCanvas(scene);
    Testing::AddElement<Image>(scene, canvas, "Button");  // 100 × 100 in the middle of the screen

    InputService service(application.Context());
    service.Initialize();
    std::vector<bool> overUi;
    auto subscription = service.TouchStarted().Subscribe(
        [&](const IInputService::Event& data) { overUi.push_back(data->PointerOverUI()); });
    application.RunFrame();
    // The first tap hits the centre of a 720 × 1280 screen, where the button is; the second lands
    // near a corner, outside its 100 × 100 area.
    script.Tap({360, 640}).Tap({20, 20});
    for (int i = 0; i < 6; ++i) {
        application.RunFrame();
    }
    EXPECT_EQ(overUi, (std::vector<bool>{true, false}));
    service.Dispose();
}

namespace {

// A debug window in the screen's top-left corner, and a reader of the first
// touch asked during the frame whether the pointer is over the UI.
class DebugWindow final : public Component {
public:
    // y grows upwards, so the window covers x from 0 to 400 and y from 880 to 1280.
    static constexpr UiRect Area{0.0f, 1280.0f - 400.0f, 400.0f, 400.0f};
    // Optional because the reader is made from the engine context, which the component asks for in
    // Awake.
    std::optional<Gantry::MobileInput> Reader;
    std::vector<bool> OverUI;

protected:
    void Awake() override { Reader.emplace(GetContext()); }
    // The window is submitted before the reader asks about the pointer, so the answer is given
    // with this frame's window in place.
    void Update() override {
        DebugGui& gui = GetContext().Get<DebugGui>();
        gui.BeginWindow("Tuning", Area);
        gui.EndWindow();
        if (Reader->ProcessTouch()) {
            OverUI.push_back(Reader->PointerOverUI());
        }
    }
};

// The platform is given only a pointer to the script, so the script must outlive the application.
std::unique_ptr<Application> ScriptedApplication(ScriptedInputSource& script) {
    auto platform = std::make_unique<HeadlessPlatform>();
    platform->SetScript(&script);
    return std::make_unique<Application>(std::move(platform));
}

// Records the touch streams of an application that has a debug window. The script is declared
// first because the application built from it keeps using it.
struct DebugGuiWorld {
    DebugGuiWorld() {
        window = &application->GetScene().CreateGameObject("Window").AddComponent<DebugWindow>();
        service.Initialize();
        service.TouchStarted()
            .Subscribe([this](const IInputService::Event&) { events.push_back("started"); })
            .AddTo(subscriptions);
        service.Touched()
            .Subscribe([this](const IInputService::Event&) { events.push_back("held"); })
            .AddTo(subscriptions);
        service.TouchEnded()
            .Subscribe([this](const IInputService::Event&) { events.push_back("ended"); })
            .AddTo(subscriptions);
    }
    // Takes things down while the application is still alive: first the listeners, then the
    // service that reads its context, then the scene with the window component.
    ~DebugGuiWorld() {
        subscriptions.Dispose();
        service.Dispose();
        application->GetScene().Clear();
    }
    void RunUntilIdle() {
        while (!script.IsIdle()) {
            application->RunFrame();
        }
        // One frame more after the script has run dry, to let anything that follows the last touch
        // arrive.
        application->RunFrame();
    }

    ScriptedInputSource script;
    std::unique_ptr<Application> application = ScriptedApplication(script);
    DebugWindow* window = nullptr;
    InputService service{application->Context()};
    std::vector<std::string> events;
    CompositeDisposable subscriptions;
};

}  // namespace

// A drag that starts on a debug window is the window's: the pointer reads as
// over the UI, and the game's touch streams hear nothing of it, so it steers
// no missile. A touch beside the window is the game's as always.
TEST(InputService, ATouchBegunOnTheDebugGuiIsNotTheGames) {
    DebugGuiWorld world;
    ASSERT_NE(world.application->GetDebugGui(), nullptr);
    // The press at (150, 1130) is inside the window, but the drag ends at (600, 300), outside the
    // area where the window started. Where the touch began decides, so neither the moves nor the
    // release may reach the game.
    world.script.Wait(2).Press({150.0f, 1280.0f - 150.0f}).Wait(1).MoveTo({600.0f, 300.0f}, 3).Release();
    world.RunUntilIdle();
    EXPECT_EQ(world.events, std::vector<std::string>{});
    ASSERT_FALSE(world.window->OverUI.empty());
    EXPECT_TRUE(world.window->OverUI.front());

    // The drag carried the window along; this spot is clear of both places.
    world.window->OverUI.clear();
    // The drag shifted the window by (450, -830), to x 450 to 850 and y 50 to 450. (200, 640) lies
    // left of that and below the old lower edge at 880.
    world.script.Press({200.0f, 640.0f}).Wait(1).Release();
    world.RunUntilIdle();
    EXPECT_EQ(world.events, (std::vector<std::string>{"started", "held", "ended"}));
    // One reading for each of the press, the wait and the release, and none of them over the UI.
    EXPECT_EQ(world.window->OverUI, (std::vector<bool>{false, false, false}));
}
