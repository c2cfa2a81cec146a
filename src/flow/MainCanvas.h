/*
 * Holds the main canvas's four screens as plain pointers and hands them to the base installer
 * through DeclareFields. They start null and are filled through the fields that
 * RegisterMainCanvasContent registers.
 */
#pragma once
#include "economy/UnitCostsNavigatorUI.h"
#include "framework/BaseServicesInstaller.h"
#include "levels/LevelLoaderUI.h"
#include "screens/FriendlyFireUI.h"
#include "screens/WinscreenUI.h"

namespace Volley {

// The main UI canvas: registers its screens with the container.
class MainCanvas final : public Gantry::BaseServicesInstaller {
public:
    UnitCostsNavigatorUI* CostsNavigator = nullptr;
    WinscreenUI* Winscreen = nullptr;
    LevelLoaderUI* LevelLoader = nullptr;
    FriendlyFireUI* FriendlyFire = nullptr;

protected:
    // A screen added above needs its own line here too.
    void DeclareFields(FieldList& fields) override {
        fields.Add<UnitCostsNavigatorUI>(CostsNavigator);
        fields.Add<WinscreenUI>(Winscreen);
        fields.Add<LevelLoaderUI>(LevelLoader);
        fields.Add<FriendlyFireUI>(FriendlyFire);
    }
};

}  // namespace Volley
