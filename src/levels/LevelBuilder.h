#pragma once
// Replaces the current level by a fresh copy of the template chosen from the
// stored indices, as a child of its own transform, injected through the
// container. The old level is destroyed at the end of the frame; only
// CurrentLevel already names the new one. Each level gets the navigation mesh
// of its own walkable surfaces and obstacles, carved on a worker thread while
// the loader cover shows; the level may start at once: its agents set off once
// the mesh is built, at the start of a frame (see Engine::Application).
#include <memory>
#include <optional>

#include "engine/core/Bounds.h"
#include "engine/di/IInjectable.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levels/Level.h"

namespace Engine {
class Container;
class NavMesh;
class Template;
}  // namespace Engine

namespace Volley {

class LevelLoaderUI;
class LevelProvider;

class LevelBuilder final : public Engine::Component, public Engine::IInjectable {
public:
    LevelBuilder();
    ~LevelBuilder() override;

    void Inject(Engine::Container& container) override;

    void BuildLevel();
    // False while the current level's navigation mesh is still being carved.
    bool IsLevelReady() const;
    // Empty before the first build, or once the engine destroyed the level.
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    // The box around the current level's walkable surfaces, as they stood
    // when it was built; none for a level without any.
    const std::optional<Engine::Bounds>& CurrentGroundBounds() const { return _groundBounds; }
    // How each level's navigation mesh is carved.
    static Engine::NavMeshBuildSettings NavMeshSettings();

protected:
    void OnDestroy() override { ForgetNavMesh(); }

private:
    void ClearCurrentLevel();
    // Takes the level's mesh out of the scene's context and drops it.
    void ForgetNavMesh();
    void BuildLevelInternal(const Engine::Template& levelTemplate);
    // Pools of what units and squads make as they change state, sized for the level.
    void ReserveUnitStates(const Engine::GameObject& root);
    void ShowLoader(bool shown);

    LevelProvider* _levelProvider = nullptr;
    Engine::Container* _container = nullptr;
    Engine::Ref<Level> _currentLevel;
    std::unique_ptr<Engine::NavMesh> _navMesh;
    std::optional<Engine::Bounds> _groundBounds;
};

}  // namespace Volley
