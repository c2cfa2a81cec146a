/*
 * Runs a level's turn as state functions bound to a machine; each receives the machine to leave by
 * and a composite for what must end with it. CheckTries is the hub: it finishes the level when a
 * side is dead, and otherwise waits for a button. A launch joins touches, late frames and missile
 * collisions, and ends either in an explosion and the observation or directly back at the hub.
 * Inject and SetFightStarter have to run before StartControll, and a level must be current, since
 * these pointers are used without a test.
 */
#include "strike/MovementControll.h"

#include <stdexcept>

#include "economy/UnitCostsNavigatorService.h"
#include "economy/UnitsBalanceService.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "explosions/ExplosionService.h"
#include "framework/DelegateStateMachine.h"
#include "framework/TweenLifetimeExtensions.h"
#include "framework/camera/CameraPresenter.h"
#include "framework/input/IInputService.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "progress/LevelResultService.h"
#include "screens/FightStarterUI.h"
#include "screens/FriendlyFireUI.h"
#include "strike/CameraService.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"
#include "strike/SlowDownEffector.h"
#include "units/MilitantUnit.h"
#include "units/StreamExtensions.h"

namespace Volley {

using Engine::CompositeDisposable;
using Engine::Ease;
using Engine::Vector3;
using Gantry::TweenLifetimeExtensions::AddTo;

namespace {

LevelPoints& PointsOf(LevelBuilder& builder) {
    return *builder.CurrentLevel()->GetLevelPoints();
}

}  // namespace

const char* ToString(MovementControll::State state) {
    switch (state) {
        case MovementControll::State::Control:
            return "Control";
        case MovementControll::State::Observe:
            return "Observe";
        case MovementControll::State::CheckTries:
            return "CheckTries";
        case MovementControll::State::PrepareFight:
            return "PrepareFight";
        case MovementControll::State::Fight:
            return "Fight";
    }
    return "";
}

void MovementControll::SetEditorValues(float moveSpeed, float fastMoveSpeed, const Vector3& rotationSpeed,
                                       const Vector3& rocketOffset, float rocketRotationFactor,
                                       const Engine::Vector2& minMaxClamp) {
    // Tested before anything is stored, so a throw leaves the earlier tuning whole. Equal limits
    // pass and pin the pitch to one angle.
    if (minMaxClamp.x > minMaxClamp.y) {
        throw std::invalid_argument("MovementControll: _minMaxClamp.x is above _minMaxClamp.y");
    }
    _moveSpeed = moveSpeed;
    _fastMoveSpeed = fastMoveSpeed;
    _rotationSpeed = rotationSpeed;
    _rocketOffset = rocketOffset;
    _rocketRotationFactor = rocketRotationFactor;
    _minMaxClamp = minMaxClamp;
}

void MovementControll::Inject(Engine::Container& container) {
    _input = &container.Resolve<Gantry::IInputService>();
    _camera = &container.Resolve<CameraService>();
    _levelBuilder = &container.Resolve<LevelBuilder>();
    _costsNavigator = &container.Resolve<UnitCostsNavigatorService>();
    _explosionService = &container.Resolve<ExplosionService>();
    _slowDownEffector = &container.Resolve<SlowDownEffector>();
    _missileService = &container.Resolve<MissileService>();
    _balanceService = &container.Resolve<UnitsBalanceService>();
    _levelResult = &container.Resolve<LevelResultService>();
    _friendlyFireUI = &container.Resolve<FriendlyFireUI>();
}

MovementControll::State MovementControll::CurrentState() const {
    auto machine = _machine.lock();
    return machine ? machine->CurrentKey() : State::CheckTries;
}

void MovementControll::StartControll(std::function<void()> callback) {
    _gameFinishedCallback = std::move(callback);
    _disposable.Clear();
    _strikeCount = 0;
    // Compared again after StartFrom, which may run the finish callback before it returns. If turn
    // 3 is decided at once and its callback starts turn 4, the outer call resumes with turn at 3
    // and _turn at 4, and must not add its machine to the composite that now belongs to turn 4.
    int turn = ++_turn;
    // Comes before the machine starts, because the first state asks the balance service at once
    // whether a side is dead.
    _balanceService->StartObserve();
    auto bind = [this](auto state) {
        return [this, state](Transitor& stateMachine, CompositeDisposable& composite) {
            (this->*state)(stateMachine, composite);
        };
    };
    auto binder = Gantry::DelegateStateMachine<State>::Create();
    // Stored before it starts, so the first state can already be read.
    _machine = std::dynamic_pointer_cast<Gantry::IStateMachine<State>>(binder);
    auto machine = binder->Bind(State::CheckTries, bind(&MovementControll::CheckTriesState))
                       ->Bind(State::Control, bind(&MovementControll::ControlState))
                       ->Bind(State::Observe, bind(&MovementControll::ObserveState))
                       ->Bind(State::PrepareFight, bind(&MovementControll::PrepareFightState))
                       ->Bind(State::Fight, bind(&MovementControll::FightState))
                       ->StartFrom(State::CheckTries);
    if (turn != _turn) {
        // The level was decided at once and the next turn already started.
        machine->Dispose();
        return;
    }
    // This composite is the machine's owner, so clearing it is what ends the turn.
    _disposable.Add(machine);
}

void MovementControll::WaitForTouch(std::function<void()> callback) {
    _disposable.Clear();
    _camera->Presenter().MoveTo(*PointsOf(*_levelBuilder).StartCamera);
    // The wait shares the turn's composite, so the next StartControll or FinishControll ends it.
    _input->TouchStarted()
        .Subscribe([callback = std::move(callback)](const Gantry::IInputService::Event&) { callback(); })
        .AddTo(_disposable);
}

void MovementControll::InvokeFinished() {
    // A copy: the callback may start the next level, which stores a new one.
    if (auto finished = _gameFinishedCallback) {
        finished();
    }
}

void MovementControll::FinishLevel(bool isComplete) {
    _levelResult->IsComplete = isComplete;
    InvokeFinished();
}

void MovementControll::CheckTriesState(Transitor& stateMachine, CompositeDisposable& composite) {
    const Engine::Transform& startCamera = *PointsOf(*_levelBuilder).StartCamera;
    if (_strikeCount == 0) {
        // A new level opens on its start view: a glide from where the rig
        // stood on the level before (or at start-up) would sweep through
        // this level's hills.
        _camera->Presenter().MoveTo(startCamera);
        // Drags pitch the camera apart from its rig, so its local rotation is reset too, or a tilt
        // from an earlier flight could carry into the opening view.
        _camera->Presenter().Camera().GetTransform().SetLocalRotation(Engine::Math::Identity);
    } else {
        // Belongs to the state, so pressing a button during the glide ends it before the next
        // state moves the camera.
        AddTo(_camera->Presenter().MoveToAnimated(startCamera, StartCameraSeconds, Ease::InOutCubic),
              composite, false);
    }
    // The enemy test comes first: a level where both sides are wiped out is won.
    if (_balanceService->AllEnemiesDead()) {
        // Return straight after this: the callback may already have started another turn, and no
        // buttons may be shown for a decided level.
        FinishLevel(true);
        return;
    }
    if (_balanceService->AllplayersDead()) {
        FinishLevel(false);
        return;
    }
    _fightStarter->Show();
    _fightStarter->OnFight()
        .Subscribe([this, &stateMachine](const Engine::Unit&) {
            _fightStarter->Hide();
            stateMachine.EnterTo(State::PrepareFight);
        })
        .AddTo(composite);
    _fightStarter->OnFire()
        .Subscribe([this, &stateMachine](const Engine::Unit&) {
            _fightStarter->Hide();
            stateMachine.EnterTo(State::Control);
        })
        .AddTo(composite);
}

void MovementControll::ControlState(Transitor& stateMachine, CompositeDisposable& composite) {
    // Counted at launch, so a miss uses a strike as well, and the next CheckTries glides back
    // instead of jumping.
    ++_strikeCount;
    const Engine::Transform& spawn = *PointsOf(*_levelBuilder).MissileSpawn;
    _missileService->Spawn(spawn);
    // Worked out anew for each launch, since both the ground and the spawn point belong to the
    // current level.
    _flightVolume = _battlefieldVolume.Around(_levelBuilder->CurrentGroundBounds(), spawn.Position());
    _camera->AlignTo(_missileService->GetMissile().GetTransform(), _rocketOffset);
    MoveSpeed = _moveSpeed;
    // Without this reset, the end of the tap on Fire could pass for a lifted finger and switch the
    // new flight to _fastMoveSpeed.
    _touchInFlight = false;
    Vector3 up = _camera->Camera().GetTransform().Up();
    // Read only after AlignTo has turned the camera, so drags are clamped from this launch's angle
    // and not from where the last flight ended.
    rotation = Engine::Math::SignedAngle(up, Engine::Math::Up, Engine::Math::Right);

    using Event = Gantry::IInputService::Event;
    _input->TouchStarted()
        .Subscribe([this](const Event&) {
            _touchInFlight = true;
            _costsNavigator->Show();
            _slowDownEffector->StartSlowDown();
            // A held touch flies at the normal speed in slow motion, and lifting it switches to
            // the fast one. With the default tuning the missile launches at 10, goes to 30 when
            // the first touch ends and returns to 10 at the next touch.
            MoveSpeed = _moveSpeed;
        })
        .AddTo(composite);
    _input->TouchEnded()
        .Subscribe([this](const Event&) {
            // Fire is clicked as its tap ends, just before that end reaches us.
            if (!_touchInFlight) {
                return;
            }
            _touchInFlight = false;
            _costsNavigator->Hide();
            _slowDownEffector->FinishSlowDown();
            MoveSpeed = _fastMoveSpeed;
        })
        .AddTo(composite);
    _input->Touched().Subscribe([this](const Event& input) { ControlMissile(*input); }).AddTo(composite);
    GetContext()
        .Get<Engine::FrameStreams>()
        .EveryLateUpdate()
        .Subscribe([this, &stateMachine](const int64_t&) {
            // Moves first, so the volume test judges this frame's position and not the last one's.
            MoveMissile();
            if (!_flightVolume.Contains(_missileService->Position())) {
                OnMissileMiss(stateMachine);
            }
        })
        .AddTo(composite);
    _missileService->GetMissile()
        .OnCollide
        .Subscribe([this, &stateMachine, &composite](const Engine::Collision& collision) {
            // A collision that brings no contacts explodes at the missile's own position.
            Vector3 point =
                collision.Contacts.empty() ? _missileService->Position() : collision.Contacts[0].Point;
            OnMissileCollide(stateMachine, composite, point);
        })
        .AddTo(composite);
}

void MovementControll::OnMissileCollide(Transitor& stateMachine, CompositeDisposable& composite,
                                        const Vector3& contactPoint) {
    // The watch covers units alive at this moment, so it must be made before the explosion: a unit
    // the blast kills at once would otherwise be left out of it.
    WatchFriendlyFire(composite);
    _explosionService->CreateExplosion(_missileService->GetMissile().GetExplosionData(contactPoint));
    _missileService->Hide();
    // Comes last, because entering Observe ends this state together with the subscription that is
    // calling.
    stateMachine.EnterTo(State::Observe);
}

void MovementControll::OnMissileMiss(Transitor& stateMachine) {
    // Nothing was hit, so there is no blast to watch: the camera glides
    // straight back to the start viewpoint and the buttons return.
    _costsNavigator->Hide();
    // The finger may still be down, and the handler for its end goes with this state, so the slow
    // motion is ended here.
    _slowDownEffector->FinishSlowDown();
    _missileService->Hide();
    stateMachine.EnterTo(State::CheckTries);
}

void MovementControll::WatchFriendlyFire(CompositeDisposable& composite) {
    // The first death among the player's units alive now raises the notice,
    // however many die; the watch ends with the state.
    auto watch = std::make_shared<CompositeDisposable>();
    // Shared by every unit's subscription and kept alive by them after this method returns. If
    // three units die, the first sets it and the other two do nothing.
    auto fired = std::make_shared<bool>(false);
    composite.Add(watch);
    _levelBuilder->CurrentLevel()->PlayerLevelUnits().GetAliveUnits().ForEach([&](MilitantUnit& unit) {
        StreamExtensions::WhenTrue(unit.IsDead())
            .Subscribe([this, fired](bool) {
                if (!*fired) {
                    *fired = true;
                    _friendlyFireUI->Show();
                }
            })
            .AddTo(*watch);
    });
}

void MovementControll::ControlMissile(const Gantry::IDeviceInputData& inputData) {
    const Engine::Vector2& screen = GetContext().Get<Engine::Screen>().Size();
    Vector3 delta = inputData.Delta();
    float deltaTime = GetContext().Get<Engine::Time>().Delta();
    // Drags are measured in percent of the screen, so the same gesture turns equally far at any
    // resolution. Dragging 108 pixels on a screen 1080 wide is 10 percent; at 90 degrees per
    // second and a frame of 0.02 seconds that gives 18 degrees.
    float yaw = _rotationSpeed.x * ((100.0f / screen.x) * delta.x) * deltaTime;
    float pitch = ((100.0f / screen.y) * delta.y) * _rotationSpeed.y * deltaTime;
    float clamped = Engine::Math::Clamp(rotation + pitch, _minMaxClamp.x, _minMaxClamp.y);
    // Only the part of the pitch that fits within the limits is passed on, so the camera and the
    // stored angle stay in step. At 10 degrees with a limit of 15, a pitch of 8 becomes a step of
    // 5.
    float step = clamped - rotation;
    rotation += step;
    _camera->RotateByScreenDelta({yaw, step});
}

void MovementControll::MoveMissile() {
    // The rig advances before its position is read, or the missile would trail it by a frame.
    _camera->MoveForward(MoveSpeed);
    Vector3 position = _camera->GetTransform().Position();
    Engine::Quaternion cameraRotation = _camera->Camera().GetTransform().Rotation();
    Missile& missile = _missileService->GetMissile();
    // A share of the remaining turn: a factor of 5 and a frame of 0.02 seconds give a tenth. A
    // long frame of 0.25 seconds would give 1.25, and the clamp stops it at the camera's rotation.
    float fraction = Engine::Math::Clamp01(_rocketRotationFactor * GetContext().Get<Engine::Time>().Delta());
    Engine::Quaternion turned =
        Engine::Math::Slerp(missile.GetTransform().Rotation(), cameraRotation, fraction);
    // The place follows the camera's rotation at once while the nose lags behind it. Going through
    // Move keeps the sweep for thin walls.
    _missileService->Move(position + cameraRotation * _rocketOffset, turned);
}

MovementControll::ObserveExplosionData MovementControll::GetObserveExplosionData() const {
    float radius = _missileService->GetMissile().AuthoredExplosion().Radius;
    // Measured from the camera rig, which flew behind the missile, and not from the point of
    // contact.
    Vector3 centre = _camera->Presenter().CameraParent().Position();
    Vector3 back = _camera->Camera().GetTransform().Rotation() * Vector3(0.0f, 0.0f, -1.0f);
    auto stop = [&centre](const Vector3& point) {
        return Waypoint(point, Engine::Math::LookRotation(Engine::Math::Normalize(centre - point)));
    };
    ObserveExplosionData data;
    // With a blast radius of 3 the stops lie 6 and 12 metres back, if nothing is in the way. Both
    // look towards the centre.
    data.StartPoint = stop(GetLineCastPoint(centre, centre + back * radius * 2.0f));
    data.ExitPoint = stop(GetLineCastPoint(centre, centre + back * radius * 4.0f));
    return data;
}

Vector3 MovementControll::GetLineCastPoint(const Vector3& start, const Vector3& end) const {
    Engine::RaycastHit hit;
    if (GetContext().Get<Engine::PhysicsWorld>().Linecast(start, end, Engine::PhysicsWorld::AllLayers, hit)) {
        // Backed off along the line until the stop stands `ObserveStandOff`
        // clear of the surface's plane: on ground met at a grazing angle a
        // fixed step back would still leave the camera in the grass.
        const Vector3 line = hit.Point - start;
        const float reach = glm::length(line);
        // The cosine of the angle between the way back and the surface normal: 1 when met head on,
        // near 0 when grazing. A hit at the start itself gives 0, which avoids dividing by a zero
        // length.
        const float facing = reach > 0.0f ? glm::dot(-line / reach, hit.Normal) : 0.0f;
        // Head on, a stand-off of 1 metre means 1 metre back along the line; at a cosine of 0.5 it
        // takes 2. A surface not facing the start gives the whole reach, and so the start itself.
        const float back = facing > 0.0f ? ObserveStandOff / facing : reach;
        // With a reach of 10 and 2 to back off, the stop lies at eight tenths of the line.
        return back >= reach ? start : start + line * ((reach - back) / reach);
    }
    return end;
}

void MovementControll::ObserveState(Transitor& stateMachine, CompositeDisposable& composite) {
    _costsNavigator->Hide();
    // Taken before any tween moves the rig, because both stops are derived from where the camera
    // is now.
    ObserveExplosionData data = GetObserveExplosionData();
    Gantry::CameraPresenter& presenter = _camera->Presenter();
    Engine::Sequence path = Engine::Tweens::Sequence(*this);
    path.Append(
        presenter.MoveToAnimated(data.StartPoint.Position, data.StartPoint.Rotation, 2.0f, Ease::InOutCubic));
    path.Append(
        presenter.MoveToAnimated(data.ExitPoint.Position, data.ExitPoint.Rotation, 1.0f, Ease::InOutCubic));
    path.SetUpdate(true);
    AddTo(path, composite, false);
    Engine::Tween slowMotion = _slowDownEffector->Observe();
    // The end of the slow motion, not of the camera path, leaves the state; the path's two legs of
    // 2 and 1 seconds only run beside it.
    slowMotion.OnComplete([&stateMachine] { stateMachine.EnterTo(State::CheckTries); });
    AddTo(slowMotion, composite, false);
}

void MovementControll::PrepareFightState(Transitor& stateMachine, CompositeDisposable& composite) {
    _slowDownEffector->Rewind();
    Level& level = *_levelBuilder->CurrentLevel();
    level.EnemyLevelUnits().ToFight();
    level.PlayerLevelUnits().ToFight();
    // Game time: a fifth of a real second at ten times speed. Not tied to the state.
    const Engine::Transform& fightCamera = *level.GetLevelPoints()->FightCamera;
    _camera->Presenter().MoveToAnimated(fightCamera.Position(), fightCamera.Rotation(), 2.0f,
                                        Ease::InOutCubic);

    // The on-point values arrive at subscription, so the armies may already
    // be there while the watch is being made: the first signal wins, and
    // nothing subscribed after it may enter Fight again.
    auto watch = std::make_shared<CompositeDisposable>();
    // Shared by all the arrival subscriptions and the timer, any of which may call ready, some
    // while the loop below is still running.
    auto done = std::make_shared<bool>(false);
    composite.Add(watch);
    auto ready = [this, &stateMachine, done] {
        if (*done) {
            return;
        }
        *done = true;
        // Ends the sped-up time that Rewind began, before the fight starts.
        _slowDownEffector->FinishSlowDown();
        stateMachine.EnterTo(State::Fight);
    };
    // The units are copied out first, because subscribing can enter Fight at once, and that should
    // not happen in the middle of a walk over the level's own collections.
    auto units = _units.Borrow();
    auto take = [&units](MilitantUnit& unit) { units->push_back(&unit); };
    level.EnemyLevelUnits().GetAliveUnits().ForEach(take);
    level.PlayerLevelUnits().GetAliveUnits().ForEach(take);
    for (MilitantUnit* unit : *units) {
        if (*done) {
            return;
        }
        StreamExtensions::WhenTrue(unit->Patrol().IsOnPoint())
            .Subscribe([this, ready](bool) {
                // Each arrival asks about everyone, so of 20 units the first 19 find someone
                // missing and the last starts the fight. Present values are read, so a unit that
                // has left its point again counts as missing.
                if (AllUnitsOnPoint()) {
                    ready();
                }
            })
            .AddTo(*watch);
    }
    if (*done) {
        return;
    }
    // Keeps one unit that never arrives from holding up the fight. It runs on the real clock
    // because game time is sped up here.
    GetContext()
        .Get<Engine::FrameStreams>()
        .Timer(PrepareFightTimeout, Engine::TimerClock::Real)
        .Subscribe([ready](const Engine::Unit&) { ready(); })
        .AddTo(*watch);
}

bool MovementControll::AllUnitsOnPoint() const {
    bool all = true;
    auto test = [&all](MilitantUnit& unit) {
        // Overwrites the result instead of combining it, so the answer depends on ForEach stopping
        // when the visitor returns false.
        all = unit.Patrol().IsOnPoint().Value();
        return all;
    };
    Level& level = *_levelBuilder->CurrentLevel();
    level.EnemyLevelUnits().GetAliveUnits().ForEach(test);
    // The second army is asked only when the first has arrived; otherwise its units would
    // overwrite a false. With no living units the answer is true.
    if (all) {
        level.PlayerLevelUnits().GetAliveUnits().ForEach(test);
    }
    return all;
}

}  // namespace Volley
