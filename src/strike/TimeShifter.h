#pragma once
// Sets the engine's time scale. ShiftTimeTo keeps the physics step in
// proportion, so slowed physics still takes as many steps per real second
// and stays smooth.
namespace Engine {
class Time;
}

namespace Volley {

class TimeShifter final {
public:
    // Reads the fixed delta time of `time` (which outlives the shifter) as it is now.
    explicit TimeShifter(Engine::Time& time);

    // Negative scales become 0; the fixed delta time follows the scale.
    void ShiftTimeTo(float timeScale);
    // Negative scales become 0; the fixed delta time stays.
    void ShiftTimeOnlyTo(float timeScale);
    void NormalizeTime() { ShiftTimeTo(1.0f); }

    float StartFixedDeltaTime() const { return _startFixedDeltaTime; }

private:
    Engine::Time& _time;
    float _startFixedDeltaTime;
};

}  // namespace Volley
