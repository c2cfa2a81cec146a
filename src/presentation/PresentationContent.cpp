/*
 * Binds the names content uses to the C++ types of the unit presentation, components in one
 * registry and the weapon table in the other. The strings are the contract with content: a class
 * can be renamed freely, but a changed string no longer matches content written with the old one.
 */
#include "presentation/PresentationContent.h"

#include "engine/anim/Animator.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "presentation/InfantryFigure.h"
#include "presentation/InfantryPresenter.h"
#include "presentation/InfantryView.h"
#include "presentation/InfantryWeaponBuilder.h"
#include "presentation/InfantryWeaponFactoryConfig.h"
#include "presentation/TankPresenter.h"
#include "presentation/TankTurret.h"
#include "presentation/UnitSideMarker.h"
#include "presentation/VehicleRotorPresenter.h"
#include "presentation/Weapon.h"

namespace Volley {

void RegisterPresentationContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    // The presenter plays its soldier through the view below it, the view
    // through the animator beside it.
    components.Register<InfantryPresenter>("InfantryPresenter").RequiresBelow<InfantryView>();
    components.Register<InfantryView>("InfantryView").Requires<Engine::Animator>();
    components.Register<InfantryFigure>("InfantryFigure");
    components.Register<InfantryWeaponBuilder>("InfantryWeaponBuilder");
    components.Register<Weapon>("Weapon");
    // No requirement ties this to a turret: the presenter searches for its parts at run time, and
    // with none it has nobody to forward requests to.
    components.Register<TankPresenter>("TankPresenter");
    components.Register<TankTurret>("TankTurret");
    components.Register<VehicleRotorPresenter>("VehicleRotorPresenter");
    components.Register<UnitSideMarker>("UnitSideMarker");
    assets.Register<InfantryWeaponFactoryConfig>("InfantryWeaponFactoryConfig");
}

}  // namespace Volley
