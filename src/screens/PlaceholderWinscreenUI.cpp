#include "screens/PlaceholderWinscreenUI.h"

#include "engine/rx/FrameStreams.h"

namespace Volley {

void PlaceholderWinscreenUI::Show(WinscreenData data, std::function<void()> callback) {
    _lastShownComplete = data.IsComplete;
    _showing.Clear();
    // Closing on a later frame keeps level after level from nesting on the stack.
    Engine::EveryUpdate()
        .First()
        .Subscribe([this, callback = std::move(callback)](const int64_t&) {
            _showing.Clear();
            callback();
        })
        .AddTo(_showing);
}

}  // namespace Volley
