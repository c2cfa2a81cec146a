/*
 * Drives the army in two separate ways. A UnitsGroup keeps itself going: NextPoint sends its units
 * out and counts their arrivals through subscriptions held in _disposable, and the arrival that
 * completes the count calls NextPoint again, until RunAway clears the subscriptions. UnitsGroups
 * passes both orders on to its groups. TestNavigator works on squads instead, and turns key
 * presses into explosions and time scale changes.
 */
#include <memory>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/spline/Spline.h"
#include "explosions/ExplosionService.h"
#include "prototype/Millitary.h"
#include "prototype/TestNavigator.h"
#include "prototype/UnitsGroup.h"
#include "prototype/UnitsGroups.h"

namespace Volley {

namespace {

constexpr float Scatter = 5.0f;
constexpr float RunAwayDistance = 100.0f;

}  // namespace

void UnitsGroup::NextPoint() {
    // Drops the subscriptions of the previous leg, which would otherwise stay beside the new ones
    // and react to the same arrivals.
    _disposable.Clear();
    Engine::Spline* spline = _spline.Get();
    // An empty path has no point to go to (and nothing to take a modulo by).
    if (spline == nullptr || spline->PointCount() == 0) {
        return;
    }
    // The index advances before it is used, so a path of 4 points is walked as 1, 2, 3, 0,
    // starting at point 1.
    _pointIndex = (_pointIndex + 1) % spline->PointCount();
    Engine::Vector3 target = spline->GetWorldPoint(_pointIndex);
    Engine::Random& random = Engine::Random::Shared();
    // One counter is shared by all subscriptions of this leg, and the next leg makes its own,
    // starting from 0.
    auto arrivals = std::make_shared<std::size_t>(0);
    std::size_t expected = _units.size();
    for (const auto& unit : _units) {
        if (!unit || !unit->IsAlive()) {
            continue;
        }
        // With a = 0.5 and b = -1 the spot lies 2.5 along x and -5 along z from the point, at the
        // same height.
        float a = random.Range(-1.0f, 1.0f);
        float b = random.Range(-1.0f, 1.0f);
        unit->SetTarget(target + Engine::Vector3(a * Scatter, 0.0f, b * Scatter), false);
        unit->OnPoint()
            .Subscribe([this, arrivals, expected](Millitary* const&) {
                if (++*arrivals == expected) {
                    NextPoint();
                }
            })
            .AddTo(_disposable);
    }
}

void UnitsGroup::RunAway() {
    _disposable.Clear();
    Engine::Random& random = Engine::Random::Shared();
    for (const auto& unit : _units) {
        if (!unit || !unit->IsAlive()) {
            continue;
        }
        float x = random.Range(-1.0f, 1.0f);
        float z = random.Range(-1.0f, 1.0f);
        // Normalizing makes the distance the same for every draw: x = 0.3 and z = 0.4 become 0.6
        // and 0.8, and so the target (60, 0, 80).
        Engine::Vector3 direction = Engine::Math::Normalize(Engine::Vector3(x, 0.0f, z));
        unit->SetTarget(direction * RunAwayDistance, true);
    }
}

void UnitsGroups::NextPoint() {
    for (auto& group : _groups) {
        group->NextPoint();
    }
}

void UnitsGroups::RunAway() {
    for (auto& group : _groups) {
        group->RunAway();
    }
}

void TestNavigator::Inject(Engine::Container& container) {
    _explosionService = container.TryResolve<ExplosionService>();
}

void TestNavigator::SetSquads(std::vector<UnitsSquad::Data> squads) {
    _squads = UnitsSquad::CreateAll(GetContext(), std::move(squads));
}

void TestNavigator::Start() {
    // Reaches the squads set by now; ones set later get no StartBehaviour call from here.
    for (auto& squad : _squads) {
        squad->StartBehaviour();
    }
}

void TestNavigator::Update() {
    const Engine::Input& input = GetContext().Get<Engine::Input>();
    if (input.GetKeyDown(Engine::KeyCode::E) && _explosionPoint != nullptr && _explosionService != nullptr) {
        // The point is read at each press, so the marker may move between blasts, while the other
        // explosion values stay as they were set.
        _explosionData.Point = _explosionPoint->Position();
        _explosionService->CreateExplosion(_explosionData);
    }
    Engine::Time& time = GetContext().Get<Engine::Time>();
    if (input.GetKeyDown(Engine::KeyCode::A)) {
        time.SetTimeScale(_timeScale);
    }
    if (input.GetKeyDown(Engine::KeyCode::D)) {
        time.SetTimeScale(1.0f);
    }
}

}  // namespace Volley
