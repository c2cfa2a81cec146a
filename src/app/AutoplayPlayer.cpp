#include "app/AutoplayPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "economy/UnitsBalanceService.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameStateMachine.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "progress/LevelResultService.h"
#include "progress/LevelStorage.h"
#include "screens/FightStarterUI.h"
#include "screens/WinscreenUI.h"
#include "strike/MissileService.h"
#include "units/MilitantUnit.h"
#include "units/UnitConfig.h"

namespace Volley {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Enemies within this distance of a unit count towards its cluster.
constexpr float ClusterRadius = 6.0f;
// Own units near a cluster weigh against it this many times an enemy.
constexpr float OwnUnitWeight = 3.0f;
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
                            _time.UnscaledTime() - _levelStartRealTime, _startShare, _strikeMoney});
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
    _strikeMoney = -1;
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

void AutoplayPlayer::NoteStrikeMoney() {
    if (_strikeMoney < 0) {
        _strikeMoney = _enemyCostAtStart - AliveEnemyCost();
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
    const bool strikeAgain = _strikes < _maxStrikes && !_balance.IsPlayerMorePowerful();
    // The first strike always flies, unless the bot was told not to strike.
    if (strikeAgain || (_strikes == 0 && _maxStrikes > 0)) {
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

void AutoplayPlayer::ChooseTarget() {
    Level* level = _levelBuilder.CurrentLevel();
    if (level == nullptr) {
        return;
    }
    const UnitSequence enemies = level->EnemyLevelUnits().GetAliveUnits();
    const UnitSequence players = level->PlayerLevelUnits().GetAliveUnits();
    float bestScore = -1e9f;
    Vector3 best = _missile.Position() + Vector3(0.0f, -10.0f, 30.0f);
    enemies.ForEach([&](MilitantUnit& candidate) {
        const Vector3 centre = candidate.GetTransform().Position();
        float score = 0.0f;
        Vector3 sum{0.0f};
        int count = 0;
        enemies.ForEach([&](MilitantUnit& other) {
            const Vector3 position = other.GetTransform().Position();
            if (Engine::Math::Distance(position, centre) <= ClusterRadius) {
                score += 1.0f;
                sum += position;
                ++count;
            }
        });
        players.ForEach([&](MilitantUnit& own) {
            if (Engine::Math::Distance(own.GetTransform().Position(), centre) <= ClusterRadius + 2.0f) {
                score -= OwnUnitWeight;
            }
        });
        if (score > bestScore) {
            bestScore = score;
            best = sum / static_cast<float>(count);
        }
    });
    // A person never aims at exactly the same spot twice.
    best.x += _random.Range(-1.0f, 1.0f);
    best.z += _random.Range(-1.0f, 1.0f);
    _target = best;
}

}  // namespace Volley
