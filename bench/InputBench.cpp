/*
 * Times the handling of input for a single frame, once with events applied directly and once
 * through a scripted drag. Both start each measured frame with BeginFrame and end it by reading a
 * touch back, so the result is used.
 */
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

using namespace Engine;

// A frame with every finger down and moving, plus a key change.
static void BM_InputFrameTenFingers(benchmark::State& state) {
    Input input;
    input.BeginFrame();
    // The fingers go down once, before the timing, so the measured frames hold only moves of
    // touches already in place.
    for (int finger = 0; finger < Input::MaxTouches; ++finger) {
        input.ApplyEvent(InputEvent::Finger(InputEvent::Kind::FingerDown, finger, Vector2{0.0f}));
    }
    float x = 0.0f;
    bool key = false;
    Bench::RunSteadyFrames(state, [&] {
        input.BeginFrame();
        x += 1.0f;
        for (int finger = 0; finger < Input::MaxTouches; ++finger) {
            input.ApplyEvent(
                InputEvent::Finger(InputEvent::Kind::FingerMove, finger, Vector2{x, 10.0f * finger}));
        }
        // Alternates down and up, starting with down, so the key really changes state on each
        // frame.
        key = !key;
        input.ApplyEvent(
            InputEvent::Keyboard(key ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, KeyCode::W));
        benchmark::DoNotOptimize(input.GetTouch(Input::MaxTouches - 1).DeltaPosition);
    });
}
BENCHMARK(BM_InputFrameTenFingers);

// The autoplay player's drag: one scripted step per frame.
static void BM_ScriptedDragStep(benchmark::State& state) {
    Input input;
    ScriptedInputSource script;
    // 1 << 30 is over a billion steps, so the drag lasts longer than the run and the release is
    // not reached.
    script.Press({100.0f, 100.0f}).MoveTo({300.0f, 900.0f}, 1 << 30).Release();
    Bench::RunSteadyFrames(state, [&] {
        input.BeginFrame();
        script.Step(input);
        benchmark::DoNotOptimize(input.GetTouch(0).Position);
    });
}
BENCHMARK(BM_ScriptedDragStep);
