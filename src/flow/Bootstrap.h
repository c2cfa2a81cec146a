#pragma once
// The game's installer: sets the target frame rate, then registers every game
// service, single instance and eager, in a fixed order.
#include "engine/di/IInstaller.h"
#include "engine/scene/Component.h"
#include "levels/LevelBuilder.h"
#include "strike/CameraService.h"
#include "strike/MissileService.h"
#include "strike/MovementControll.h"

namespace Volley {

class GameStorage;

class Bootstrap final : public Engine::Component, public Engine::IInstaller {
public:
    static constexpr int TargetFrameRate = 60;

    // The scene references, set when the scene is put together.
    void SetReferences(CameraService& camera, GameStorage& storage, LevelBuilder& levelBuilder,
                       MovementControll& movement, MissileService& missileService) {
        _camera = &camera;
        _storage = &storage;
        _levelBuilder = &levelBuilder;
        _movement = &movement;
        _missileService = &missileService;
    }

    void InstallBindings(Engine::Container& container) override;

private:
    void BindMainServices(Engine::Container& container);
    void BindLevelServices(Engine::Container& container);

    CameraService* _camera = nullptr;
    GameStorage* _storage = nullptr;
    LevelBuilder* _levelBuilder = nullptr;
    MovementControll* _movement = nullptr;
    MissileService* _missileService = nullptr;
};

}  // namespace Volley
