#pragma once
#include <functional>

#include "screens/WinscreenData.h"
#include "screens/WinscreenUI.h"

namespace Volley {

// Whether the current level was won, written by the strike controller before
// it reports the level decided; never reset between levels.
class LevelResultService {
public:
    explicit LevelResultService(WinscreenUI& winscreen) : _winscreen(winscreen) {}

    bool IsComplete = false;

    void ShowWinscreen(std::function<void()> callback) {
        _winscreen.Show(WinscreenData{IsComplete}, std::move(callback));
    }

private:
    WinscreenUI& _winscreen;
};

}  // namespace Volley
