/*
 * Registers the game's services with the dependency container, first the general ones and then
 * those of levels, explosions and units. Objects this component already points to are bound as
 * instances, and the rest are described by how to construct them, with arguments taken from the
 * container or from the engine context. Several recipes name services that are bound further down
 * or in the other method, so nothing here should be resolved until InstallBindings has finished.
 */
#include "flow/Bootstrap.h"

#include "economy/UnitCostsNavigatorService.h"
#include "economy/UnitCostsNavigatorUI.h"
#include "economy/UnitsBalanceService.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "flow/AnalyticService.h"
#include "flow/GameStateMachine.h"
#include "framework/input/InputService.h"
#include "levels/LevelProvider.h"
#include "presentation/InfantryWeaponFactory.h"
#include "presentation/InfantryWeaponFactoryConfig.h"
#include "progress/GameStorage.h"
#include "progress/LevelResultService.h"
#include "progress/LevelStorage.h"
#include "strike/SlowDownEffector.h"
#include "strike/TimeShifter.h"
#include "units/UnitsPanicService.h"
#include "units/UnitsPanicServiceConfig.h"

namespace Volley {

using Engine::Container;

void Bootstrap::InstallBindings(Container& container) {
    GetContext().Get<Engine::Time>().SetTargetFrameRate(TargetFrameRate);
    BindMainServices(container);
    BindLevelServices(container);
}

// The storage and camera pointers are dereferenced while binding, so both must be set before
// InstallBindings runs.
void Bootstrap::BindMainServices(Container& container) {
    container.BindFactory<GameStateMachine>([](Container&) { return std::make_unique<GameStateMachine>(); });
    container.BindFactory<Gantry::InputService, Gantry::IInputService>(
        [](Container& c) { return std::make_unique<Gantry::InputService>(c.Context()); });
    container.BindFactory<AnalyticService>([](Container& c) {
        const Engine::EngineContext& engine = c.Context();
        // GameStorage is bound a few lines below, which works as long as this body runs after the
        // bindings are in place. The analytics and frame streams come from the engine context
        // instead, and the service subscribes to focus and pause signals as soon as it is made.
        return std::make_unique<AnalyticService>(c.Resolve<GameStorage>(), engine.Get<Engine::Analytics>(),
                                                 engine.Get<Engine::FrameStreams>());
    });
    container.BindInstance<GameStorage>(*_storage, true);
    container.BindInstance<CameraService>(*_camera, true);
}

// The level builder, movement and missile service pointers must be set by now too, as they are
// dereferenced here.
void Bootstrap::BindLevelServices(Container& container) {
    Container::With<LevelStorage>::New<GameStorage>(container);
    Container::With<LevelCatalogProvider>::New<LevelsCatalogsCatalog, LevelStorage>(container);
    Container::With<LevelProvider>::New<LevelCatalogProvider, LevelStorage>(container);
    container.BindInstance<LevelBuilder>(*_levelBuilder, true);
    container.BindInstance<MovementControll>(*_movement, true);
    Container::With<UnitCostsNavigatorService>::New<UnitCostsNavigatorUI, LevelBuilder>(container);
    // Written out as a lambda because the physics world comes from the engine context, while the
    // config comes from the container.
    container.BindFactory<ExplosionImpactService>([](Container& c) {
        return std::make_unique<ExplosionImpactService>(c.Resolve<ExplosionImpactServiceConfig>(),
                                                        c.Context().Get<Engine::PhysicsWorld>());
    });
    // Effects go into the game's own scene, whichever scene was made last.
    container.BindFactory<ExplosionPresenterService>([this](Container& c) {
        // The lambda captures this to reach the scene, so this component must still exist when the
        // presenter is made.
        return std::make_unique<ExplosionPresenterService>(c.Resolve<ExplosionPresenterServiceConfig>(),
                                                           GetScene());
    });
    // The listed types follow the order of the ExplosionService constructor's parameters, impact
    // before presenter; a change to that constructor needs the same change here.
    Container::With<ExplosionService>::New<ExplosionImpactService, ExplosionPresenterService>(container);
    Container::With<UnitsPanicService>::New<MissileService, UnitsPanicServiceConfig>(container);
    container.BindFactory<TimeShifter>(
        [](Container& c) { return std::make_unique<TimeShifter>(c.Context().Get<Engine::Time>()); });
    container.BindFactory<SlowDownEffector>([](Container& c) {
        // Takes the shared TimeShifter from the container rather than making its own, and the same
        // LevelBuilder instance that is bound above.
        return std::make_unique<SlowDownEffector>(c.Resolve<TimeShifter>(), c.Resolve<LevelBuilder>(),
                                                  c.Context().Get<Engine::TweenManager>());
    });
    // UnitsPanicService above already names this type as a dependency, so it can be made only once
    // this binding exists.
    container.BindInstance<MissileService>(*_missileService, true);
    container.BindFactory<UnitsBalanceService>([](Container& c) {
        return std::make_unique<UnitsBalanceService>(c.Resolve<LevelBuilder>(),
                                                     c.Context().Get<Engine::FrameStreams>());
    });
    Container::With<InfantryWeaponFactory>::New<InfantryWeaponFactoryConfig>(container);
    Container::With<LevelResultService>::New<WinscreenUI>(container);
}

}  // namespace Volley
