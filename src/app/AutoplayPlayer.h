#pragma once
// The built-in player of --autoplay. It plays through the same input path as
// a person, by queueing taps and drags on a scripted input source, and only
// reads what the screen and the game's public state show to decide what to
// do. It taps Fire and steers the missile with drags to the point where a
// blast destroys the most enemy value (prices as the banners show them, the
// chains of barrels and fuel tanks included) for the least loss of its own
// units, over the top of whatever stands in the way; it lifts the finger once
// on course, strikes until the power bar clearly favours its side or no target
// is worth a missile (or after a few strikes; a missile that leaves the
// battlefield without hitting anything counts as one), taps Fight, and taps
// the win screen's button. One line per decided level goes to `out`.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "app/AutoplayPlayerAim.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/ScratchBuffer.h"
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

class ExplodeDynamicProps;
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
    static constexpr int MaxStrikes = 6;
    // The power bar's share for the player at which the bot stops striking
    // and lets the armies fight: a clear lead, not a coin toss.
    static constexpr float StopShare = 0.6f;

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
        // The cost of the player's own units that the strikes destroyed.
        int64_t StrikeOwnLoss = 0;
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
    // Reads the level into `_aim`: living units with their prices and the
    // intact explosive props. `lead` seconds of each unit's visible motion
    // are added to where it stands.
    void SeeLevel(float lead);
    // The best strike for a missile at `from`, and the point to steer to for
    // it (the aim itself, or a point above it when something stands in the
    // way). `keep`, when given, is the point aimed at so far.
    AutoplayPlayerAim::Strike ChooseStrike(const Engine::Vector3& from, Engine::Vector3& steer,
                                           const Engine::Vector3* keep);
    // What a missile flown from `from` at `strike.Point` actually achieves,
    // given what it meets on the way; sets `steer` to the point to fly to.
    AutoplayPlayerAim::Strike Approach(const Engine::Vector3& from, const AutoplayPlayerAim::Strike& strike,
                                       Engine::Vector3& steer) const;
    // The first thing the missile would hit on the line, if any.
    bool Linecast(const Engine::Vector3& from, const Engine::Vector3& to, Engine::Vector3& hit) const;
    // Picks the first target of a strike, then follows it while flying.
    void ChooseTarget();
    void FollowTarget();
    // Whether any target is worth a missile from the level's spawn point.
    bool WorthAStrike();
    float BlastRadius() const;
    // Signed yaw and pitch, in degrees, from the camera's view to the target.
    Engine::Vector2 AimError(const Engine::Camera& camera) const;
    void Steer(const Engine::Camera& camera);
    bool TapIfShown(Engine::Button* button);
    // The cost of the enemy side's living units now.
    int64_t AliveEnemyCost() const;
    int64_t AliveOwnCost() const;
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
    int64_t _ownCostAtStart = 0;
    // Noted when Fight is tapped, or when the level ends without a fight.
    int64_t _strikeMoney = -1;
    int64_t _strikeOwnLoss = 0;
    int _buttonsShownFrames = 0;
    int _winscreenShownFrames = 0;

    Phase _phase = Phase::Waiting;
    // Where the missile is steered now: the aim, or a point on the way to it.
    Engine::Vector3 _target{0.0f};
    // The blast point aimed at, and the strike it is worth.
    AutoplayPlayerAim::Strike _aimed;
    // A person never aims at exactly the same spot twice: drawn once a strike.
    Engine::Vector3 _jitter{0.0f};
    int _framesSinceChoice = 0;
    int _flightFrames = 0;
    AutoplayPlayerAim _aim;
    std::vector<AutoplayPlayerAim::Strike> _candidates;
    Engine::ScratchBuffer<ExplodeDynamicProps*> _props;
    Engine::Vector2 _finger{0.0f};
    Engine::Vector2 _lastDrag{0.0f};
    Engine::Vector2 _lastError{0.0f};
    // Degrees of turn per pixel dragged, learnt from the missile's response.
    Engine::Vector2 _gain{0.05f, 0.05f};
    int _onCourseFrames = 0;
    int _heldFrames = 0;
};

}  // namespace Volley
