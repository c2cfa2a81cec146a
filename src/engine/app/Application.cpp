#include "engine/app/Application.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/ui/DebugGui.h"

namespace Engine {

Application::Application(std::unique_ptr<IPlatform> platform, std::future<std::unique_ptr<FontAtlas>> font)
    : _platform(std::move(platform)) {
    _context.Provide(_time, _streams, _input, _routines, _physics, _tweens, _screen, _events);
    try {
        _font = font.valid() ? font.get() : std::make_unique<FontAtlas>();
    } catch (const std::exception& error) {
        // Without the font, texts draw nothing; the game still plays.
        std::fprintf(stderr, "volley: warning: %s\n", error.what());
    }
    _context.Set(_font.get());
    try {
        _debugGui = std::make_unique<DebugGui>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "volley: warning: no debug GUI: %s\n", error.what());
    }
    _context.Set(_debugGui.get());
}

void Application::ReadScreen() {
    _screen.Set(_platform->ScreenSize(), _platform->SafeArea());
    // The renderer sizes the main camera only when it draws, after the frame's
    // updates; without this, whatever starts in the first frame (or after the
    // screen turned) would see the last size, 720 × 1280 at first.
    if (Camera* camera = Camera::MainOf(_scene)) {
        camera->SetPixelSize(static_cast<int>(std::lround(_screen.Width())),
                             static_cast<int>(std::lround(_screen.Height())));
    }
}

void Application::RouteTouchesToUi() {
    Vector2 size = _screen.Size();
    _pointerEvents.clear();
    for (int i = 0; i < _input.TouchCount(); ++i) {
        const Touch& touch = _input.GetTouch(i);
        PointerPhase phase = PointerPhase::Move;
        if (touch.Phase == TouchPhase::Began) {
            phase = PointerPhase::Down;
        } else if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            phase = PointerPhase::Up;
        }
        _pointerEvents.push_back(PointerEvent{touch.FingerId, touch.Position, phase});
    }
    _events.Process(size, _pointerEvents);
}

void Application::BeginDebugGui() {
    if (!_debugGui) {
        return;
    }
    bool down = false;
    if (_input.TouchCount() > 0) {
        const Touch& touch = _input.GetTouch(0);
        _debugPointer = touch.Position;
        down = touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled;
    }
    _debugGui->BeginFrame(_screen.Size(), _time.UnscaledDelta(), _debugPointer, down);
}

Application::~Application() {
    _tweens.KillAll();
    _scene.Clear();
}

bool Application::HoldsForBuild() const {
    const NavMesh* mesh = _context.Find<NavMesh>();
    return _holdWhileBuilding && mesh != nullptr && !mesh->BuildFinished();
}

void Application::RunFrame() {
    _input.BeginFrame();
    _platform->PollEvents(*this);
    float delta = _platform->NextFrameDelta();
    if (!HoldsForBuild()) {
        Step(delta);
    }
    _platform->EndFrame(*this);
}

void Application::Step(float unscaledDelta) {
    // Before time advances: what starts with the mesh starts at the same
    // point of the game's time however long the build took.
    if (NavMesh* mesh = _context.Find<NavMesh>()) {
        mesh->FinishBuild();
    }
    _time.Advance(unscaledDelta);

    while (_time.ConsumeFixedStep()) {
        _physics.Step(_time.FixedDelta());
    }

    ReadScreen();
    RouteTouchesToUi();
    BeginDebugGui();
    _scene.RunStart();
    _scene.RunUpdate();
    _streams.PublishUpdate();
    _routines.Update();
    _streams.PublishTimers();
    _tweens.Update(_time.Delta(), _time.UnscaledDelta());
    // A level's navigation mesh exists only while the level does.
    if (NavMesh* mesh = _context.Find<NavMesh>()) {
        mesh->Update(_time.Delta());
    }

    _scene.RunLateUpdate();
    _streams.PublishLateUpdate();

    _streams.PublishEndOfFrame();
    _scene.ProcessDestroyed();
    if (_debugGui) {
        _debugGui->EndFrame();
    }
}

}  // namespace Engine
