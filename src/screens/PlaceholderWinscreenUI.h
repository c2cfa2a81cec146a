#pragma once
// PLACEHOLDER for the win screen: shows nothing and closes itself on the next
// frame. Replaced by the real win screen with its victory and defeat content.
#include <functional>

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "flow/WinscreenData.h"

namespace Volley {

class PlaceholderWinscreenUI final : public Engine::Component {
public:
    void Show(WinscreenData data, std::function<void()> callback);
    bool LastShownComplete() const { return _lastShownComplete; }

private:
    Engine::CompositeDisposable _showing;
    bool _lastShownComplete = false;
};

}  // namespace Volley
