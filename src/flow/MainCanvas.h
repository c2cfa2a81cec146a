#pragma once
#include "framework/BaseServicesInstaller.h"
#include "screens/WinscreenUI.h"

namespace Volley {

// The main UI canvas: registers its screens with the container.
class MainCanvas final : public Gantry::BaseServicesInstaller {
public:
    WinscreenUI* Winscreen = nullptr;

protected:
    void DeclareFields(FieldList& fields) override { fields.Add<WinscreenUI>(Winscreen); }
};

}  // namespace Volley
