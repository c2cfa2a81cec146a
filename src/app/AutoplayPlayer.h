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
#include <vector>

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
class Level;
class LevelBuilder;
class LevelResultService;
class LevelStorage;
class UnitsBalanceService;

class AutoplayPlayer final {
public:
    // Strikes per level at most, before the bot lets the armies fight.
    static constexpr int MaxStrikes = 3;

    // What the bot saw of one decided level.
    struct LevelReport {
        int Index = 0;
        bool Won = false;
        int Strikes = 0;
        double GameSeconds = 0.0;
        // Real (unscaled) seconds from the level's start to its result: what
        // analytics reports as the level's duration.
        double RealSeconds = 0.0;
        // The player's share of both sides' power when the level started.
        double StartShare = 0.0;
        // The cost of the enemy units that the strikes destroyed, before the
        // armies fought.
        int64_t StrikeMoney = 0;
    };

    // `maxStrikes` 0 taps Fight at once, without a strike.
    AutoplayPlayer(Engine::Container& container, FightStarterUI& fightStarter,
                   Engine::ScriptedInputSource& script, const Engine::Time& time, uint64_t seed,
                   std::ostream& out, int maxStrikes = MaxStrikes);

    // Each level's line also gives a hash of where every body and agent of
    // the level stands when it is decided, so that two builds or two runs can
    // be compared exactly.
    void PrintStateHashes(bool print) { _printStateHashes = print; }
    // FNV-1a over the world positions of the level's active bodies and
    // agents, in scene order.
    static uint64_t StateHash(const Level& level);

    // Reads this frame's game and queues the next gesture; call before each
    // frame runs.
    void Update();

    // Frames since the current level started; the caller gives up on a level
    // that never ends.
    int64_t FramesInLevel() const { return _framesInLevel; }
    // One report per decided level, in play order.
    const std::vector<LevelReport>& Reports() const { return _reports; }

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
    // The cost of the enemy side's living units now.
    int64_t AliveEnemyCost() const;
    void NoteStrikeMoney();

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
    int _maxStrikes;
    bool _printStateHashes = false;
    std::vector<LevelReport> _reports;

    bool _inLevel = false;
    bool _resultReported = false;
    int _strikes = 0;
    int64_t _framesInLevel = 0;
    double _levelStartTime = 0.0;
    double _levelStartRealTime = 0.0;
    double _startShare = 0.0;
    int64_t _enemyCostAtStart = 0;
    // Noted when Fight is tapped, or when the level ends without a fight.
    int64_t _strikeMoney = -1;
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
