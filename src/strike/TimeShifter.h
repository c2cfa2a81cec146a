#pragma once
// Sets the engine's time scale. ShiftTimeTo keeps the physics step in
// proportion, so slowed physics still takes as many steps per real second
// and stays smooth.
namespace Volley {

class TimeShifter final {
public:
    // Reads the engine's fixed delta time as it is now.
    TimeShifter();

    // Negative scales become 0; the fixed delta time follows the scale.
    void ShiftTimeTo(float timeScale);
    // Negative scales become 0; the fixed delta time stays.
    void ShiftTimeOnlyTo(float timeScale);
    void NormalizeTime() { ShiftTimeTo(1.0f); }

    float StartFixedDeltaTime() const { return _startFixedDeltaTime; }

private:
    float _startFixedDeltaTime;
};

}  // namespace Volley
