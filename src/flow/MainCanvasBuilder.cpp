/*
 * Creates the main canvas from its content template and checks it before anyone uses it.
 * RegisterMainCanvasContent tells the registry which component types the template may name, so it
 * has to run before BuildMainCanvas instantiates one. The build then returns references to the
 * installer and the fight buttons, or throws and takes the canvas down again.
 */
#include "flow/MainCanvasBuilder.h"

#include <string>

#include "economy/UnitCostBannerUI.h"
#include "economy/UnitCostsNavigatorUI.h"
#include "economy/UnitsPowerBalanceUI.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/MainCanvas.h"
#include "flow/SettingsUI.h"
#include "flow/TutorialHintsUI.h"
#include "framework/screens/SafeAreaUI.h"
#include "screens/FightStarterUI.h"
#include "screens/FriendlyFireUI.h"
#include "screens/ResultColorContent.h"
#include "screens/ResultImageContent.h"
#include "screens/ResultTextContent.h"
#include "screens/WinscreenBackgroundUI.h"
#include "screens/WinscreenButtonUI.h"
#include "screens/WinscreenTitleUI.h"
#include "screens/WinscreenUI.h"

namespace Volley {

MainCanvasParts BuildMainCanvas(Engine::Scene& scene, Engine::AssetDatabase& content) {
    const Engine::ContentTemplate& source = content.LoadTemplate(MainCanvasFile);
    Engine::GameObject& canvas = scene.Instantiate(source);
    // Destroys the canvas before making the error, so a failed build does not leave a partly wired
    // canvas in the scene. It returns the error instead of throwing it, which keeps the throw
    // visible at each check. The file name comes from the template, not from the destroyed canvas.
    auto fail = [&](const std::string& message) -> Engine::ContentError {
        scene.Destroy(canvas);
        return Engine::ContentError(source.File(), "", message);
    };
    auto* mainCanvas = canvas.GetComponent<MainCanvas>();
    if (mainCanvas == nullptr) {
        throw fail("the canvas root has no MainCanvas component");
    }
    // The same four fields are marked as required in the registration below. A fifth screen has to
    // be added to MainCanvas, its DeclareFields, that registration and this check together.
    if (mainCanvas->CostsNavigator == nullptr || mainCanvas->Winscreen == nullptr ||
        mainCanvas->LevelLoader == nullptr || mainCanvas->FriendlyFire == nullptr) {
        throw fail("MainCanvas needs all four screens: CostsNavigator, Winscreen, LevelLoader, FriendlyFire");
    }
    // Looked up by type, since MainCanvas has no field for it and does not declare it to the
    // installer.
    auto* fightStarter = canvas.GetComponentInChildren<FightStarterUI>(true);
    if (fightStarter == nullptr) {
        throw fail("the canvas has no FightStarterUI");
    }
    // Both pointers were checked above, so the references are valid, but only for as long as the
    // canvas exists.
    return {*mainCanvas, *fightStarter};
}

void RegisterMainCanvasContent(Engine::ComponentRegistry& components, Engine::AssetRegistry&) {
    // Without its Canvas nothing of the UI is drawn or tapped, and no level
    // could ever be decided.
    components.Register<MainCanvas>("MainCanvas")
        .Requires<Engine::Canvas>()
        .Field("CostsNavigator", &MainCanvas::CostsNavigator)
        .Required()
        .Field("Winscreen", &MainCanvas::Winscreen)
        .Required()
        .Field("LevelLoader", &MainCanvas::LevelLoader)
        .Required()
        .Field("FriendlyFire", &MainCanvas::FriendlyFire)
        .Required();
    // The canvas fits its panel and needs no filler strips.
    components.Register<Gantry::SafeAreaUI>("SafeAreaUI");
    // No fields are listed from here on; SettingsUI, for one, lists its own in a static Describe.
    // The strings are separate from the C++ names, so renaming a class does not change the name it
    // is registered under.
    components.Register<FightStarterUI>("FightStarterUI");
    components.Register<FriendlyFireUI>("FriendlyFireUI");
    components.Register<SettingsUI>("SettingsUI");
    components.Register<WinscreenUI>("WinscreenUI");
    components.Register<WinscreenBackgroundUI>("WinscreenBackgroundUI");
    components.Register<WinscreenTitleUI>("WinscreenTitleUI");
    components.Register<WinscreenButtonUI>("WinscreenButtonUI");
    components.Register<ResultColorContent>("ResultColorContent");
    components.Register<TutorialHintsUI>("TutorialHintsUI");
    components.Register<ResultImageContent>("ResultImageContent");
    components.Register<ResultTextContent>("ResultTextContent");
    components.Register<UnitCostsNavigatorUI>("UnitCostsNavigatorUI");
    components.Register<UnitCostBannerUI>("UnitCostBannerUI");
    components.Register<UnitsPowerBalanceUI>("UnitsPowerBalanceUI");
}

}  // namespace Volley
