#pragma once
// Application: owns the engine's per-run services and runs the frame.
// Each frame, in this order:
//  1. platform events (input, focus, pause, quit);
//  2. time advances (game delta = min(unscaled, 1/3 s) × time scale);
//  3. fixed steps while the game-time accumulator holds a fixed delta;
//  4. the screen read (the main camera takes its size), touches routed to
//     the UI, the debug GUI's frame begun; then Start,
//     Update, every-update streams, routines, timers, tweens, navigation
//     agents (the context's navigation mesh, if any);
//  5. LateUpdate, every-late-update streams;
//  6. end of frame: batched deliveries, then destruction of destroyed
//     objects; the debug GUI's frame ends, its draw list ready;
//  7. the platform shows the frame (scene, canvases, debug GUI) and paces it.
//
// The context's navigation mesh still carving in the background (a level just
// built) is finished at the start of the next frame, before time advances,
// and whatever waits for it runs then. By default that frame waits for the
// worker. With SetHoldWhileBuilding(true) (the windowed game) frames that find
// it unfinished only read events (dropped) and show the screen: game time and the
// scene stand still, so the game plays the same however long the build takes.
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "engine/app/IPlatform.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Screen.h"

namespace Engine {

class DebugGui;

class Application {
public:
    // `font`, when valid, is the UI font being baked elsewhere (a worker
    // started before the window opened); otherwise the application bakes it.
    explicit Application(std::unique_ptr<IPlatform> platform,
                         std::future<std::unique_ptr<FontAtlas>> font = {});
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Names the services above, and whatever its owner adds (preferences,
    // analytics, audio, the level's navigation mesh); the scene uses it.
    EngineContext& Context() { return _context; }
    Time& GetTime() { return _time; }
    FrameStreams& Streams() { return _streams; }
    RoutineRunner& Routines() { return _routines; }
    Input& GetInput() { return _input; }
    PhysicsWorld& Physics() { return _physics; }
    TweenManager& Tweens() { return _tweens; }
    EventSystem& Events() { return _events; }
    Screen& GetScreen() { return _screen; }
    Scene& GetScene() { return _scene; }
    IPlatform& Platform() { return *_platform; }
    // Open for widgets from Update to LateUpdate (also in the context);
    // nullptr when it could not be made.
    DebugGui* GetDebugGui() { return _debugGui.get(); }

    void RunFrame();
    void SetHoldWhileBuilding(bool hold) { _holdWhileBuilding = hold; }
    // The frame body for a frame of `unscaledDelta` real seconds.
    void Step(float unscaledDelta);

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    // The screen's size and safe area for this frame, also the main camera's pixel size.
    void ReadScreen();
    void RouteTouchesToUi();
    void BeginDebugGui();
    // The current navigation mesh is carving and the frame holds.
    bool HoldsForBuild() const;

    std::unique_ptr<IPlatform> _platform;
    Time _time;
    FrameStreams _streams{_time};
    Input _input;
    RoutineRunner _routines{_time};
    PhysicsWorld _physics;
    TweenManager _tweens;
    Screen _screen;
    // Serves the scene below (declared later, built before any frame).
    EventSystem _events{&_scene};
    std::unique_ptr<FontAtlas> _font;
    std::unique_ptr<DebugGui> _debugGui;
    // Where the first finger was last seen: the GUI's pointer stays there after a lift.
    Vector2 _debugPointer{0.0f};
    std::vector<PointerEvent> _pointerEvents;
    EngineContext _context;
    // Last: its teardown may still use the services above.
    Scene _scene{_context};
    bool _quitRequested = false;
    bool _holdWhileBuilding = false;
};

}  // namespace Engine
