#pragma once
#include "engine/core/ScratchBuffer.h"

namespace Volley {

class LevelBuilder;
class MilitantUnit;
class UnitCostsNavigatorUI;

// Puts price banners over the current level's living enemy units.
class UnitCostsNavigatorService final {
public:
    UnitCostsNavigatorService(UnitCostsNavigatorUI& navigatorUI, LevelBuilder& levelBuilder)
        : _navigatorUI(navigatorUI), _levelBuilder(levelBuilder) {}

    // One banner per enemy unit alive now, added to any already shown.
    void Show();
    // Removes every banner.
    void Hide();

private:
    UnitCostsNavigatorUI& _navigatorUI;
    LevelBuilder& _levelBuilder;
    // Scratch for Show only: no pointer outlives the call, and the storage is
    // kept so that a later Show allocates less.
    Engine::ScratchBuffer<MilitantUnit*> _units;
};

}  // namespace Volley
