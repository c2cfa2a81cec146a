#include "levels/LevelBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentTemplate.h"
#include "engine/core/EngineContext.h"
#include "engine/core/PoolAllocator.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "explosions/ExplosionPresenterService.h"
#include "framework/TweenDisposable.h"
#include "levels/LevelGround.h"
#include "levels/LevelLoaderUI.h"
#include "levels/LevelProvider.h"
#include "presentation/TankPresenter.h"
#include "units/MilitantUnit.h"

namespace Volley {

LevelBuilder::LevelBuilder() = default;
LevelBuilder::~LevelBuilder() = default;

void LevelBuilder::Inject(Engine::Container& container) {
    _levelProvider = &container.Resolve<LevelProvider>();
    _container = &container;
}

void LevelBuilder::BuildLevel() {
    ClearCurrentLevel();
    BuildLevelInternal(_levelProvider->GetCurrentLevelTemplate());
}

bool LevelBuilder::IsLevelReady() const {
    return !_navMesh || !_navMesh->IsBuilding();
}

// The cover is a screen of the main canvas; a scene without one shows nothing.
void LevelBuilder::ShowLoader(bool shown) {
    LevelLoaderUI* loader = _container != nullptr ? _container->TryResolve<LevelLoaderUI>() : nullptr;
    if (loader == nullptr) {
        return;
    }
    if (shown) {
        loader->Show();
    } else {
        loader->Hide();
    }
}

void LevelBuilder::ForgetNavMesh() {
    if (_navMesh) {
        GetContext().Forget(*_navMesh);
        _navMesh.reset();
    }
}

void LevelBuilder::ClearCurrentLevel() {
    // The old agents leave with their mesh; the new ones must not join it.
    ForgetNavMesh();
    _groundBounds.reset();
    if (!_currentLevel) {
        return;
    }
    GetScene().Destroy(_currentLevel->GetGameObject());
    _currentLevel.Reset();
}

Engine::NavMeshBuildSettings LevelBuilder::NavMeshSettings() {
    // Battlefields are open ground some hundred metres across: 0.4 m cells
    // still keep a soldier's half metre from every wall, at a third of the
    // build time of the engine's finer default.
    Engine::NavMeshBuildSettings settings;
    settings.CellSize = 0.4f;
    return settings;
}

void LevelBuilder::ReserveUnitStates(const Engine::GameObject& root) {
    constexpr std::size_t StrikeSequences = 16;
    // Units change state every few seconds, and how many stand in the same
    // state at once keeps rising for a while as the squads fall out of step:
    // room now for every unit to hold its state's tween, and for a timer per
    // unit and per squad (a squad has at least one unit), so that no pool
    // grows in the middle of play.
    std::size_t units = 0;
    root.ForEachComponentInChildren<MilitantUnit>([&units](const MilitantUnit&) { ++units; }, true);
    Engine::ReservePooled<Gantry::TweenDisposable>(units, Engine::Tween{}, false);
    if (const Engine::FrameStreams* streams = GetContext().Find<Engine::FrameStreams>()) {
        streams->ReserveTimers(2 * units);
    }
    // In a fight every unit fires in a looping sequence, and a tank turns its
    // parts in one sequence at each new target: every death hands every gun
    // a new one while the last may still be ending. The loops hold their
    // sequences all fight long, so the turns need room of their own on top,
    // and so do the few that the strike itself plays meanwhile (the camera's
    // paths, the slow motion, the fight's schedule of deaths).
    std::size_t tanks = 0;
    std::size_t parts = 0;
    root.ForEachComponentInChildren<TankPresenter>(
        [&tanks, &parts](TankPresenter& tank) {
            ++tanks;
            parts = std::max(parts, tank.SubPresenters().size());
        },
        true);
    if (tanks > 0) {
        Engine::Tweens::ReserveSequences(units + 2 * tanks + StrikeSequences, parts);
    }
}

void LevelBuilder::BuildLevelInternal(const Engine::Template& levelTemplate) {
    // Whatever the build refuses is the level file's fault: say which file.
    const auto* content = dynamic_cast<const Engine::ContentTemplate*>(&levelTemplate);
    const std::string file = content != nullptr ? content->File() : levelTemplate.Name();
    Engine::GameObject* built = nullptr;
    try {
        built = &_container->Instantiate(levelTemplate, &GetTransform());
    } catch (const Engine::ContentError&) {
        throw;
    } catch (const std::exception& error) {
        // A component that starts with content it cannot use (a lookup that
        // finds nothing) knows no file; the level it stands in does.
        throw Engine::ContentError(file, "", std::string("the level cannot be built: ") + error.what());
    }
    Engine::GameObject& root = *built;
    Level* level = root.GetComponent<Level>();
    if (level == nullptr) {
        GetScene().Destroy(root);
        throw Engine::ContentError(file, "/root", "the level template has no Level component on its root");
    }
    try {
        // Stand what the author placed at y = 0 on the ground before the
        // mesh and its agents are laid out.
        LevelGround::StandOnTerrain(root);
        Engine::NavMeshBuildInput input = Engine::NavMeshBuildInput::FromObject(root);
        _groundBounds = input.GroundBounds();
        if (!input.Indices.empty()) {
            // The crowd walks all its slots every step: room for the level's own
            // agents only (it grows if more join).
            std::vector<Engine::NavMeshAgent*> agents;
            root.GetComponentsInChildren(agents, true);
            Engine::NavCrowdSettings crowd;
            crowd.Capacity = std::max(static_cast<int>(agents.size()), 1);
            _navMesh = Engine::NavMesh::BuildInBackground(input, NavMeshSettings(), crowd);
            GetContext().Set(_navMesh.get());
            ShowLoader(true);
            _navMesh->WhenBuilt([this] { ShowLoader(false); });
        }
    } catch (const std::length_error& error) {
        GetScene().Destroy(root);
        throw Engine::ContentError(file, "",
                                   std::string("the navigation mesh cannot be built: ") + error.what());
    }
    // Soldiers greying out and the battlefield fading give renderers their
    // own materials in the middle of play: room for all of them now.
    Engine::MeshRenderer::ReserveOwnMaterials(root);
    ReserveUnitStates(root);
    // The blasts the level can hold are made now, not in the middle of play.
    if (auto* explosions = _container->TryResolve<ExplosionPresenterService>()) {
        explosions->PrepareFor(root);
    }
    _currentLevel = level;
}

}  // namespace Volley
