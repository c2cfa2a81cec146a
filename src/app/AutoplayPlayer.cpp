#include "app/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "economy/UnitsBalanceService.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "explosions/ExplodeDynamicProps.h"
#include "flow/GameStateMachine.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "progress/LevelResultService.h"
#include "progress/LevelStorage.h"
#include "screens/FightStarterUI.h"
#include "screens/WinscreenUI.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"
#include "units/MilitantUnit.h"
#include "units/UnitConfig.h"

namespace Volley {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// A person's aim is off by up to this much, in metres, each way.
constexpr float JitterMetres = 0.75f;
// Frames between two looks at the battlefield while the missile flies.
constexpr int RetargetFrames = 8;
// Frames of flight after which the bot gives up on its aim and dives.
constexpr int MaxFlightFrames = 60 * 20;
// Closer than this to the point it flies round an obstacle by, in metres,
// the bot turns onto the aim.
constexpr float WaypointReachedMetres = 4.0f;
// Closer than this to the aim, in metres, the bot no longer changes it.
constexpr float FinalApproachMetres = 12.0f;
// A new target replaces the one aimed at only when worth this much more.
constexpr float SwitchShare = 1.15f;
// A hit short of the aim is as good as the aim when worth this share of it.
constexpr float ClearShare = 0.85f;
// A strike flown round an obstacle counts for this share of a straight one.
constexpr float DetourShare = 0.95f;
// Metres past the aim that a line cast still looks for the ground.
constexpr float ApproachOvershoot = 1.5f;
// Heights above the aim, in metres, tried to come down on it from over an obstacle.
constexpr float OverTheTopHeights[] = {6.0f, 10.0f, 16.0f, 28.0f};
// Metres below the line to a point over an obstacle that must be clear too.
constexpr float DetourMargin = 2.0f;
// Units closer than this to the missile's line, in metres, may be clipped by it.
constexpr float ClipClearance = 1.5f;
// How many of the best points get their approach checked.
constexpr int ApproachesTried = 12;
// Rough flight speeds, in metres per second, with the finger down and lifted:
// enough to guess how far the units walk before the blast.
constexpr float SlowSpeedGuess = 10.0f;
constexpr float FastSpeedGuess = 30.0f;
// Motion further ahead than this is too uncertain to lead.
constexpr float MaxLeadSeconds = 1.5f;
// Frames a person takes to read the buttons before tapping.
constexpr int ReactionFrames = 20;
// Frames the result stays on screen before the bot closes it.
constexpr int WinscreenReadFrames = 60;
// Aim close enough to let go of the finger, in degrees.
constexpr float OnCourseDegrees = 1.5f;
// Aim far enough off to put the finger down again.
constexpr float OffCourseDegrees = 6.0f;
// A person holds the finger down a moment to read the prices before letting
// the missile speed up.
constexpr int MinHoldFrames = 45;
// Largest drag of one frame, in pixels.
constexpr float MaxDragPixels = 60.0f;

float Elevation(const Vector3& direction) {
    return std::asin(Engine::Math::Clamp(direction.y, -1.0f, 1.0f)) * Engine::Math::Rad2Deg;
}

Vector2 ScreenCentre(const Engine::Button& button) {
    const Engine::UiRect rect = Engine::RectTransform::Require(button.GetGameObject()).ScreenRect();
    return {rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f};
}

}  // namespace

AutoplayPlayer::AutoplayPlayer(Engine::Container& container, FightStarterUI& fightStarter,
                               Engine::ScriptedInputSource& script, const Engine::Time& time, uint64_t seed,
                               std::ostream& out, int maxStrikes)
    : _gameStateMachine(container.Resolve<GameStateMachine>()),
      _levelBuilder(container.Resolve<LevelBuilder>()),
      _levelResult(container.Resolve<LevelResultService>()),
      _levelStorage(container.Resolve<LevelStorage>()),
      _missile(container.Resolve<MissileService>()),
      _balance(container.Resolve<UnitsBalanceService>()),
      _winscreen(container.Resolve<WinscreenUI>()),
      _fightStarter(fightStarter),
      _script(script),
      _time(time),
      _random(seed ^ 0x9e3779b97f4a7c15ull),
      _out(out),
      _maxStrikes(maxStrikes) {}

void AutoplayPlayer::Update() {
    WatchGameState();
    if (_inLevel) {
        ++_framesInLevel;
    }
    if (_missile.IsActive()) {
        PlayMissile();
        return;
    }
    if (_phase != Phase::Waiting) {
        // The missile hit something: the finger, if down, comes off.
        if (_phase == Phase::Steering) {
            _script.Release();
        }
        _phase = Phase::Waiting;
    }
    PlayButtons();
}

void AutoplayPlayer::WatchGameState() {
    const auto* machine = _gameStateMachine.StateMachine();
    if (machine == nullptr) {
        return;
    }
    const GameStateMachine::State state = machine->CurrentKey();
    if (state != GameStateMachine::State::Result) {
        _resultReported = false;
    }
    if (state == GameStateMachine::State::Game && !_inLevel) {
        StartLevel();
    } else if (state == GameStateMachine::State::Result && !_resultReported) {
        // A level can be decided within the frame it starts (no enemy at all).
        if (!_inLevel) {
            StartLevel();
        }
        _inLevel = false;
        _resultReported = true;
        const bool won = _levelResult.IsComplete;
        const int index = _levelStorage.LevelIndex().Value();
        NoteStrikeMoney();
        _reports.push_back({index, won, _strikes, _time.GameTime() - _levelStartTime,
                            _time.UnscaledTime() - _levelStartRealTime, _startShare, _strikeMoney,
                            _strikeOwnLoss});
        char line[160];
        std::snprintf(line, sizeof line, "level %lld (index %d): %s after %d strike%s, %.1f s game time",
                      static_cast<long long>(index) + 1, index, won ? "won" : "lost", _strikes,
                      _strikes == 1 ? "" : "s", _time.GameTime() - _levelStartTime);
        _out << line;
        const Level* level = _levelBuilder.CurrentLevel();
        if (_printStateHashes && level != nullptr) {
            std::snprintf(line, sizeof line, ", state %016llx",
                          static_cast<unsigned long long>(StateHash(*level)));
            _out << line;
        }
        _out << std::endl;
    }
}

void AutoplayPlayer::StartLevel() {
    _inLevel = true;
    _strikes = 0;
    _framesInLevel = 0;
    _levelStartTime = _time.GameTime();
    _levelStartRealTime = _time.UnscaledTime();
    const double player = _balance.PlayerPower();
    const double all = player + _balance.EnemyPower();
    _startShare = all > 0.0 ? player / all : 0.0;
    _enemyCostAtStart = AliveEnemyCost();
    _ownCostAtStart = AliveOwnCost();
    _strikeMoney = -1;
    _strikeOwnLoss = 0;
}

uint64_t AutoplayPlayer::StateHash(const Level& level) {
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](const Vector3& position) {
        for (int axis = 0; axis < 3; ++axis) {
            uint32_t bits = 0;
            std::memcpy(&bits, &position[axis], sizeof bits);
            for (int byte = 0; byte < 4; ++byte) {
                hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
            }
        }
    };
    std::vector<Engine::Rigidbody*> bodies;
    level.GetGameObject().GetComponentsInChildren(bodies);
    for (const Engine::Rigidbody* body : bodies) {
        mix(body->GetTransform().Position());
    }
    std::vector<Engine::NavMeshAgent*> agents;
    level.GetGameObject().GetComponentsInChildren(agents);
    for (const Engine::NavMeshAgent* agent : agents) {
        mix(agent->GetTransform().Position());
    }
    return hash;
}

int64_t AutoplayPlayer::AliveEnemyCost() const {
    Level* level = _levelBuilder.CurrentLevel();
    int64_t cost = 0;
    if (level != nullptr) {
        level->EnemyLevelUnits().GetAliveUnits().ForEach(
            [&](MilitantUnit& unit) { cost += unit.Config().Cost(); });
    }
    return cost;
}

int64_t AutoplayPlayer::AliveOwnCost() const {
    Level* level = _levelBuilder.CurrentLevel();
    int64_t cost = 0;
    if (level != nullptr) {
        level->PlayerLevelUnits().GetAliveUnits().ForEach(
            [&](MilitantUnit& unit) { cost += unit.Config().Cost(); });
    }
    return cost;
}

void AutoplayPlayer::NoteStrikeMoney() {
    if (_strikeMoney < 0) {
        _strikeMoney = _enemyCostAtStart - AliveEnemyCost();
        _strikeOwnLoss = _ownCostAtStart - AliveOwnCost();
    }
}

void AutoplayPlayer::PlayButtons() {
    if (!_script.IsIdle()) {
        return;
    }
    if (_winscreen.GetGameObject().ActiveInHierarchy()) {
        // Read the result once it has popped in, then close it.
        if (++_winscreenShownFrames >= WinscreenReadFrames) {
            _winscreenShownFrames = 0;
            TapIfShown(_winscreen.GetGameObject().GetComponentInChildren<Engine::Button>());
        }
        return;
    }
    _winscreenShownFrames = 0;
    if (!_fightStarter.GetGameObject().ActiveInHierarchy()) {
        _buttonsShownFrames = 0;
        return;
    }
    if (++_buttonsShownFrames < ReactionFrames) {
        return;
    }
    _buttonsShownFrames = 0;
    // The share as the power bar shows it.
    const bool ahead = _balance.PlayerToEnemyFactor.Value() >= StopShare;
    if (_strikes < _maxStrikes && !ahead && WorthAStrike()) {
        if (TapIfShown(_fightStarter.FireButton())) {
            ++_strikes;
        }
    } else if (TapIfShown(_fightStarter.FightButton())) {
        NoteStrikeMoney();
    }
}

bool AutoplayPlayer::TapIfShown(Engine::Button* button) {
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy() || !button->Interactable()) {
        return false;
    }
    // Wait a little after the tap so that a screen on its way out is not tapped twice.
    _script.Tap(ScreenCentre(*button)).Wait(ReactionFrames);
    return true;
}

void AutoplayPlayer::PlayMissile() {
    Engine::Camera* camera = Engine::Camera::MainOf(_levelBuilder.GetScene());
    if (camera == nullptr) {
        return;
    }
    if (_phase == Phase::Waiting) {
        ChooseTarget();
        _finger = {360.0f, 400.0f};
        _lastDrag = {0.0f, 0.0f};
        _onCourseFrames = 0;
        _heldFrames = 0;
        _script.Clear();
        _script.Press(_finger);
        _phase = Phase::Steering;
        _lastError = AimError(*camera);
        return;
    }
    if (!_script.IsIdle()) {
        return;
    }
    const Vector3 before = _target;
    FollowTarget();
    if (Engine::Math::Distance(before, _target) > 1e-3f) {
        // The error jumps with the target, not with the last drag: learn nothing from it.
        _lastDrag = {0.0f, 0.0f};
    }
    const Vector2 error = AimError(*camera);
    if (_phase == Phase::Coasting) {
        if (std::abs(error.x) > OffCourseDegrees || std::abs(error.y) > OffCourseDegrees) {
            _finger = {360.0f, 400.0f};
            _lastDrag = {0.0f, 0.0f};
            _lastError = error;
            _onCourseFrames = 0;
            _heldFrames = MinHoldFrames;
            _script.Press(_finger);
            _phase = Phase::Steering;
        }
        return;
    }
    Steer(*camera);
}

void AutoplayPlayer::Steer(const Engine::Camera& camera) {
    const Vector2 error = AimError(camera);
    // Learn how far one pixel turns from what the last drag did.
    for (int axis = 0; axis < 2; ++axis) {
        const float drag = _lastDrag[axis];
        const float turned = _lastError[axis] - error[axis];
        if (std::abs(drag) >= 1.0f && turned * drag > 0.0f) {
            const float observed = turned / drag;
            _gain[axis] = Engine::Math::Clamp(0.5f * _gain[axis] + 0.5f * observed, 0.001f, 10.0f);
        }
    }
    _lastError = error;
    ++_heldFrames;
    if (std::abs(error.x) < OnCourseDegrees && std::abs(error.y) < OnCourseDegrees) {
        if (++_onCourseFrames >= 3 && _heldFrames >= MinHoldFrames) {
            _script.Release();
            _phase = Phase::Coasting;
            return;
        }
    } else {
        _onCourseFrames = 0;
    }
    Vector2 drag{error.x / _gain.x, error.y / _gain.y};
    drag.x = Engine::Math::Clamp(drag.x, -MaxDragPixels, MaxDragPixels);
    drag.y = Engine::Math::Clamp(drag.y, -MaxDragPixels, MaxDragPixels);
    _lastDrag = drag;
    _finger += drag;
    _script.MoveTo(_finger, 1);
}

Vector2 AutoplayPlayer::AimError(const Engine::Camera& camera) const {
    const Engine::Transform& view = camera.GetTransform();
    const Vector3 forward = view.Forward();
    const Vector3 toTarget = Engine::Math::Normalize(_target - _missile.Position());
    const Vector3 flatForward = Engine::Math::Normalize(Vector3(forward.x, 0.0f, forward.z));
    const Vector3 flatTarget = Engine::Math::Normalize(Vector3(toTarget.x, 0.0f, toTarget.z));
    const float yaw = Engine::Math::SignedAngle(flatForward, flatTarget, Engine::Math::Up);
    const float pitch = Elevation(toTarget) - Elevation(forward);
    return {yaw, pitch};
}

float AutoplayPlayer::BlastRadius() const {
    return _missile.GetMissile().AuthoredExplosion().Radius;
}

void AutoplayPlayer::SeeLevel(float lead) {
    _aim.Clear();
    Level* level = _levelBuilder.CurrentLevel();
    if (level == nullptr) {
        return;
    }
    auto seen = [lead](MilitantUnit& unit) {
        Vector3 position = unit.GetTransform().Position();
        if (lead > 0.0f) {
            position += unit.Agent().Velocity() * lead;
        }
        return position;
    };
    level->EnemyLevelUnits().GetAliveUnits().ForEach([&](MilitantUnit& unit) {
        _aim.AddEnemy(seen(unit), static_cast<float>(unit.Config().Cost()), unit.Radius());
    });
    level->PlayerLevelUnits().GetAliveUnits().ForEach([&](MilitantUnit& unit) {
        _aim.AddOwn(seen(unit), static_cast<float>(unit.Config().Cost()), unit.Radius());
    });
    auto props = _props.Borrow();
    level->GetGameObject().GetComponentsInChildren(*props);
    for (const ExplodeDynamicProps* prop : *props) {
        // A prop whose fuse burns goes off anyway; one without a body never does.
        if (prop->IsExploded() || !prop->GetGameObject().ActiveInHierarchy() ||
            prop->GetGameObject().GetComponent<Engine::Rigidbody>() == nullptr) {
            continue;
        }
        _aim.AddExplodable(prop->GetTransform().Position(), prop->GetExplosionData().Radius);
    }
}

bool AutoplayPlayer::Linecast(const Vector3& from, const Vector3& to, Vector3& hit) const {
    const auto& world = _missile.GetMissile().GetContext().Get<Engine::PhysicsWorld>();
    const int own = _missile.GetMissile().GetGameObject().Layer();
    uint32_t mask = 0;
    for (int layer = 0; layer < Engine::PhysicsWorld::LayerCount; ++layer) {
        if (layer != own && world.LayersCollide(own, layer)) {
            mask |= Engine::PhysicsWorld::LayerBit(layer);
        }
    }
    Engine::RaycastHit found;
    if (!world.Linecast(from, to, mask, found)) {
        return false;
    }
    hit = found.Point;
    return true;
}

AutoplayPlayerAim::Strike AutoplayPlayer::Approach(const Vector3& from,
                                                   const AutoplayPlayerAim::Strike& strike,
                                                   Vector3& steer) const {
    const float radius = BlastRadius();
    const Vector3 aim = strike.Point;
    steer = aim;
    // Whether a missile flying the line from `start` through the aim goes off
    // close enough to it; `achieved` is what it does where it hits.
    auto reaches = [&](const Vector3& start, AutoplayPlayerAim::Strike& achieved) {
        const Vector3 direction = aim - start;
        const float length = Engine::Math::Magnitude(direction);
        if (length < 1e-3f) {
            achieved = strike;
            return true;
        }
        Vector3 hit{0.0f};
        // A little past the aim, so that the ground under it counts as reached.
        if (!Linecast(start, aim + direction / length * ApproachOvershoot, hit)) {
            hit = aim;
        }
        achieved = _aim.Evaluate(hit, radius);
        if (achieved.Score < strike.Score * ClearShare) {
            return false;
        }
        // The line misses every unit now, but may not once they scatter.
        const AutoplayPlayerAim::Strike clip = _aim.WorstClip(start, aim, radius, ClipClearance);
        if (clip.Score < strike.Score * ClearShare) {
            achieved = clip;
            return false;
        }
        return true;
    };
    AutoplayPlayerAim::Strike direct;
    if (reaches(from, direct)) {
        return strike;
    }
    // Something stands in the way: come down on the aim from above it.
    for (const float height : OverTheTopHeights) {
        const Vector3 above = aim + Vector3(0.0f, height, 0.0f);
        // The missile sags below the straight line as it turns: keep a margin under it.
        const Vector3 margin(0.0f, DetourMargin, 0.0f);
        Vector3 hit{0.0f};
        AutoplayPlayerAim::Strike dive;
        if (!Linecast(from, above, hit) && !Linecast(from - margin, above - margin, hit) &&
            reaches(above, dive)) {
            steer = above;
            AutoplayPlayerAim::Strike detour = strike;
            // A longer way round gives the crowd more time to move.
            detour.Score *= DetourShare;
            return detour;
        }
    }
    steer = direct.Point;
    return direct;
}

AutoplayPlayerAim::Strike AutoplayPlayer::ChooseStrike(const Vector3& from, Vector3& steer,
                                                       const Vector3* keep) {
    _aim.Candidates(BlastRadius(), _candidates, keep);
    AutoplayPlayerAim::Strike best;
    best.Score = -1e30f;
    steer = from;
    // The candidates come best first; only the few best are worth the line casts.
    const size_t tried = std::min(_candidates.size(), static_cast<size_t>(ApproachesTried));
    for (size_t i = 0; i < tried; ++i) {
        if (_candidates[i].Score <= best.Score) {
            break;
        }
        Vector3 candidateSteer{0.0f};
        const AutoplayPlayerAim::Strike achieved = Approach(from, _candidates[i], candidateSteer);
        if (achieved.Score > best.Score) {
            best = achieved;
            steer = candidateSteer;
        }
    }
    return best;
}

bool AutoplayPlayer::WorthAStrike() {
    Level* level = _levelBuilder.CurrentLevel();
    const LevelPoints* points = level != nullptr ? level->GetLevelPoints() : nullptr;
    if (points == nullptr || points->MissileSpawn == nullptr) {
        return true;
    }
    SeeLevel(0.0f);
    Vector3 steer{0.0f};
    const AutoplayPlayerAim::Strike best = ChooseStrike(points->MissileSpawn->Position(), steer, nullptr);
    return best.EnemyValue > 0.0f && best.Score > 0.0f;
}

void AutoplayPlayer::ChooseTarget() {
    const Vector3 from = _missile.Position();
    SeeLevel(0.0f);
    Vector3 steer{0.0f};
    _aimed = ChooseStrike(from, steer, nullptr);
    if (_aimed.Score <= -1e29f) {
        // Nothing to aim at: fly on, down and ahead.
        _aimed.Point = from + Vector3(0.0f, -10.0f, 30.0f);
        steer = _aimed.Point;
    }
    // One draw after the other: a constructor's arguments have no order, and
    // two compilers would draw them differently for the same seed.
    const float jitterZ = _random.Range(-JitterMetres, JitterMetres);
    const float jitterX = _random.Range(-JitterMetres, JitterMetres);
    _jitter = Vector3(jitterX, 0.0f, jitterZ);
    _target = steer + _jitter;
    _framesSinceChoice = 0;
    _flightFrames = 0;
}

void AutoplayPlayer::FollowTarget() {
    const Vector3 from = _missile.Position();
    if (++_flightFrames > MaxFlightFrames) {
        // Whatever went wrong, a strike that never ends helps nobody: dive.
        _target = from + Vector3(0.0f, -30.0f, 0.0f);
        return;
    }
    const bool detour = Engine::Math::Distance(_target, _aimed.Point + _jitter) > 0.5f;
    if (detour) {
        // Over the obstacle first, then straight down onto the aim: turning
        // down early lets the missile sag into what it flies over.
        if (Engine::Math::Distance(from, _target) < WaypointReachedMetres) {
            _target = _aimed.Point + _jitter;
        }
        return;
    }
    const float distance = Engine::Math::Distance(from, _aimed.Point);
    // On the last stretch the aim stays put: a late swerve misses everything.
    if (distance < FinalApproachMetres || ++_framesSinceChoice < RetargetFrames) {
        return;
    }
    _framesSinceChoice = 0;
    // Where the units will be when the missile gets there, as their motion shows.
    const float speed = _phase == Phase::Coasting ? FastSpeedGuess : SlowSpeedGuess;
    SeeLevel(std::min(distance / speed, MaxLeadSeconds));
    const Vector3 kept = _aimed.Point;
    Vector3 steer{0.0f};
    Vector3 keptSteer{0.0f};
    const AutoplayPlayerAim::Strike best = ChooseStrike(from, steer, &kept);
    const AutoplayPlayerAim::Strike still = Approach(from, _aim.Evaluate(kept, BlastRadius()), keptSteer);
    // A new target must be clearly better, or the missile would dither.
    if (best.Score > still.Score * SwitchShare + 1.0f) {
        _aimed = best;
        _target = steer + _jitter;
        return;
    }
    _aimed = still;
    _target = keptSteer + _jitter;
}

}  // namespace Volley
