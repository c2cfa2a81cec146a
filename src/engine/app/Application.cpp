#include "engine/app/Application.h"

namespace Engine {

Application::Application(std::unique_ptr<IPlatform> platform) : _platform(std::move(platform)) {}

Application::~Application() {
    _tweens.KillAll();
    _scene.Clear();
}

void Application::RunFrame() {
    _input.BeginFrame();
    _platform->PollEvents(*this);
    Step(_platform->NextFrameDelta());
    _platform->EndFrame(*this);
}

void Application::Step(float unscaledDelta) {
    _time.Advance(unscaledDelta);

    while (_time.ConsumeFixedStep()) {
        _physics.Step(_time.FixedDelta());
        for (auto& step : _fixedSteps) {
            step(_time.FixedDelta());
        }
    }

    for (auto& update : _preUpdates) {
        update(_time.Delta());
    }
    _scene.RunStart();
    _scene.RunUpdate();
    _streams.PublishUpdate();
    _routines.Update();
    _streams.PublishTimers();
    _tweens.Update(_time.Delta(), _time.UnscaledDelta());
    for (auto& update : _postUpdates) {
        update(_time.Delta(), _time.UnscaledDelta());
    }

    _scene.RunLateUpdate();
    _streams.PublishLateUpdate();

    _streams.PublishEndOfFrame();
    _scene.ProcessDestroyed();
}

}  // namespace Engine
