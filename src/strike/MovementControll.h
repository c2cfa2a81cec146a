#pragma once
// The player's turn of one level, a keyed state machine:
//
//   CheckTries ──Fire──▶ Control ──first collision──▶ Observe ──4 s──▶ CheckTries
//   Control ──the missile leaves the battlefield volume──▶ CheckTries (a miss)
//   CheckTries ──Fight──▶ PrepareFight ──all on point or 5 s──▶ Fight ──▶ (decided)
//   CheckTries ──a side has no living unit──▶ (decided)
//
// Control flies the missile: the camera rig moves along the camera's forward
// direction every late frame and the missile is carried at a fixed offset in
// front of it; drags yaw the rig and pitch the camera. Fight decides the
// level from the power share and schedules every death (see FightState).
// Each state's subscriptions and tweens live in the state's composite.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/ScratchBuffer.h"
#include "engine/di/IInjectable.h"
#include "engine/routine/Routine.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "framework/IStateMachine.h"
#include "framework/IStateMachineTransitor.h"
#include "strike/BattlefieldVolume.h"
#include "units/Waypoint.h"

namespace Gantry {
class IDeviceInputData;
class IInputService;
}  // namespace Gantry

namespace Volley {

class CameraService;
class ExplosionService;
class FightStarterUI;
class FriendlyFireUI;
class LevelBuilder;
class LevelResultService;
class MilitantUnit;
class MissileService;
class SlowDownEffector;
class UnitCostsNavigatorService;
class UnitsBalanceService;

class MovementControll final : public Engine::Component, public Engine::IInjectable {
public:
    enum class State : int { Control = 0, Observe = 1, CheckTries = 2, PrepareFight = 3, Fight = 4 };
    using Transitor = Gantry::IStateMachineTransitor<State>;

    struct ObserveExplosionData {
        Waypoint StartPoint;
        Waypoint ExitPoint;
    };

    // Seconds of the camera's glide to the start viewpoint.
    static constexpr float StartCameraSeconds = 1.0f;
    // Metres an observation stop keeps from the wall or ground it backed into:
    // a camera on the surface itself would look through it.
    static constexpr float ObserveStandOff = 1.0f;
    // Real seconds the armies get to reach their fight points.
    static constexpr float PrepareFightTimeout = 5.0f;

    // The scene's tuning. Speeds in metres per second of game time;
    // rotationSpeed in degrees per second per percent of the screen dragged
    // (x yaw, y pitch); rocketOffset in the camera's frame; rocketRotationFactor
    // the fraction per second by which the missile's rotation follows the
    // camera's; minMaxClamp the lowest and highest pitch in degrees.
    // Throws std::invalid_argument when minMaxClamp.x is above minMaxClamp.y.
    void SetEditorValues(float moveSpeed, float fastMoveSpeed, const Engine::Vector3& rotationSpeed,
                         const Engine::Vector3& rocketOffset, float rocketRotationFactor,
                         const Engine::Vector2& minMaxClamp);
    void SetFightStarter(FightStarterUI& fightStarter) { _fightStarter = &fightStarter; }
    // How far beyond the ground and how high a missile may fly before it
    // counts as a miss.
    void SetBattlefieldVolume(const BattlefieldVolume& volume) { _battlefieldVolume = volume; }
    const BattlefieldVolume& GetBattlefieldVolume() const { return _battlefieldVolume; }

    void Inject(Engine::Container& container) override;

    // Starts the turn of the current level; `callback` runs once the level is
    // decided (LevelResultService.IsComplete is set by then).
    void StartControll(std::function<void()> callback);
    // Ends any running turn, puts the camera on the start viewpoint and calls
    // `callback` on every touch start.
    void WaitForTouch(std::function<void()> callback);
    // Ends any running turn.
    void FinishControll() { _disposable.Clear(); }

    // The current flight speed.
    float MoveSpeed = 0.0f;
    // The camera's accumulated pitch in degrees (nose up positive), within minMaxClamp.
    float Rotation() const { return rotation; }

    // Read-only views for drivers and tests. The state is CheckTries before
    // the first StartControll and after FinishControll.
    State CurrentState() const;
    bool IsRunning() const { return !_machine.expired(); }
    // Missiles launched since the last StartControll.
    int StrikeCount() const { return _strikeCount; }
    FightStarterUI* FightStarter() const { return _fightStarter; }
    // The fight keeps arrays of both armies' units from its start until
    // every death has happened, not a frame longer.
    bool HoldsFightUnits() const { return _fightTargets != nullptr; }
    // Calls `visit` with every living unit of both armies while it holds
    // them, from the arrays (losers first, each army in its own order) and
    // returns true; returns false and calls nothing otherwise.
    bool VisitLivingFightUnits(const std::function<void(MilitantUnit&)>& visit) const;

    // The steering step of one held-touch event, and the per-frame follow step.
    void ControlMissile(const Gantry::IDeviceInputData& inputData);
    void MoveMissile();
    // The observation camera's two stops, backing away from the blast along
    // the flight line: two and four blast radii, short of anything in the way.
    ObserveExplosionData GetObserveExplosionData() const;
    // Game seconds of shooting for `losers` losing units: 0.5 for none, 4 from five on.
    static float FightDuration(int losers);
    // Where a line cast against every layer stops: short of its first hit by
    // `ObserveStandOff` (never behind `start`), or `end` when nothing is hit.
    Engine::Vector3 GetLineCastPoint(const Engine::Vector3& start, const Engine::Vector3& end) const;

private:
    void CheckTriesState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void ControlState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void ObserveState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void PrepareFightState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void FightState(Transitor& stateMachine, Engine::CompositeDisposable& composite);

    void OnMissileCollide(Transitor& stateMachine, Engine::CompositeDisposable& composite,
                          const Engine::Vector3& contactPoint);
    void OnMissileMiss(Transitor& stateMachine);
    void WatchFriendlyFire(Engine::CompositeDisposable& composite);
    bool AllUnitsOnPoint() const;
    Engine::Routine FightRoutine(Engine::CompositeDisposable& composite);
    void ScheduleDeath(Engine::Sequence& sequence, float time, MilitantUnit& unit);
    void UpdateUnitsTarget();
    void RetargetAll();
    void FinishLevel(bool isComplete);
    void InvokeFinished();

    float _moveSpeed = 10.0f;
    float _fastMoveSpeed = 30.0f;
    Engine::Vector3 _rotationSpeed{90.0f, 90.0f, 0.0f};
    Engine::Vector3 _rocketOffset{0.0f, -0.6f, 2.5f};
    float _rocketRotationFactor = 5.0f;
    Engine::Vector2 _minMaxClamp{-85.0f, 15.0f};
    BattlefieldVolume _battlefieldVolume;
    FightStarterUI* _fightStarter = nullptr;
    Gantry::IInputService* _input = nullptr;
    CameraService* _camera = nullptr;
    LevelBuilder* _levelBuilder = nullptr;
    UnitCostsNavigatorService* _costsNavigator = nullptr;
    ExplosionService* _explosionService = nullptr;
    SlowDownEffector* _slowDownEffector = nullptr;
    MissileService* _missileService = nullptr;
    UnitsBalanceService* _balanceService = nullptr;
    LevelResultService* _levelResult = nullptr;
    FriendlyFireUI* _friendlyFireUI = nullptr;
    // The running fight's targeting (see MovementControllFight.cpp).
    struct FightTargets;
    std::shared_ptr<FightTargets> _fightTargets;
    Engine::CompositeDisposable _disposable;
    std::function<void()> _gameFinishedCallback;
    float rotation = 0.0f;

    // For reading the state; the machine is owned by _disposable.
    std::weak_ptr<Gantry::IStateMachine<State>> _machine;
    int _strikeCount = 0;
    // Where the flying missile may be, set at each launch.
    Engine::Bounds _flightVolume;
    // A touch started during this flight is down. The touch that pressed
    // Fire ends after the launch, and its end is no lift of the finger.
    bool _touchInFlight = false;
    // Bumped by every StartControll, so a turn started from inside the
    // previous turn's start-up is the one that is kept.
    int _turn = 0;
    // Reused snapshots of units, empty outside the call that takes one.
    Engine::ScratchBuffer<MilitantUnit*> _units;
};

const char* ToString(MovementControll::State state);

}  // namespace Volley
