#pragma once
// The built-in player of --autoplay. It plays through the same input path as
// a person, by queueing taps and drags on a scripted input source, and only
// reads the game to decide what to do: it taps Fire, steers the missile with
// drags towards the densest cluster of enemy units away from its own, lifts
// the finger once on course, strikes until its side holds half of the power
// (or after a few strikes; a missile that leaves the battlefield without
// hitting anything counts as one), taps Fight, and taps the win screen's button.
// One line per decided level goes to `out`.
#include <cstdint>
#include <iosfwd>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "screens/WinscreenUI.h"
#include "strike/MissileService.h"

namespace Engine {
class Button;
class Container;
class Camera;
class ScriptedInputSource;
class Time;
}  // namespace Engine

namespace Volley {

class FightStarterUI;
class GameStateMachine;
class LevelBuilder;
class LevelResultService;
class LevelStorage;
class UnitsBalanceService;

class AutoplayPlayer final {
public:
    // Strikes per level at most, before the bot lets the armies fight.
    static constexpr int MaxStrikes = 3;

    AutoplayPlayer(Engine::Container& container, FightStarterUI& fightStarter, Engine::ScriptedInputSource& script,
                   const Engine::Time& time, uint64_t seed, std::ostream& out);

    // Reads this frame's game and queues the next gesture; call before each
    // frame runs.
    void Update();

    // Frames since the current level started; the caller gives up on a level
    // that never ends.
    int64_t FramesInLevel() const { return _framesInLevel; }

private:
    enum class Phase { Waiting, Steering, Coasting };

    void WatchGameState();
    void StartLevel();
    void PlayButtons();
    void PlayMissile();
    void ChooseTarget();
    // Signed yaw and pitch, in degrees, from the camera's view to the target.
    Engine::Vector2 AimError(const Engine::Camera& camera) const;
    void Steer(const Engine::Camera& camera);
    bool TapIfShown(Engine::Button* button);

    GameStateMachine& _gameStateMachine;
    LevelBuilder& _levelBuilder;
    LevelResultService& _levelResult;
    LevelStorage& _levelStorage;
    MissileService& _missile;
    UnitsBalanceService& _balance;
    WinscreenUI& _winscreen;
    FightStarterUI& _fightStarter;
    Engine::ScriptedInputSource& _script;
    const Engine::Time& _time;
    Engine::Random _random;
    std::ostream& _out;

    bool _inLevel = false;
    bool _resultReported = false;
    int _strikes = 0;
    int64_t _framesInLevel = 0;
    double _levelStartTime = 0.0;
    int _buttonsShownFrames = 0;
    int _winscreenShownFrames = 0;

    Phase _phase = Phase::Waiting;
    Engine::Vector3 _target{0.0f};
    Engine::Vector2 _finger{0.0f};
    Engine::Vector2 _lastDrag{0.0f};
    Engine::Vector2 _lastError{0.0f};
    // Degrees of turn per pixel dragged, learnt from the missile's response.
    Engine::Vector2 _gain{0.05f, 0.05f};
    int _onCourseFrames = 0;
    int _heldFrames = 0;
};

}  // namespace Volley
