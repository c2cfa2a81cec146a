#pragma once
#include <optional>

#include "engine/rx/IDisposable.h"
#include "engine/tween/Tween.h"

namespace Gantry {

// Ties a tween to a lifetime: disposing kills it, where it stands, or first
// brings it to its end (values and completion callbacks) when `complete`.
class TweenDisposable final : public Engine::IDisposable {
public:
    TweenDisposable(Engine::Tween tween, bool complete) : _tween(std::move(tween)), _complete(complete) {}

    void Dispose() override {
        if (_tween) {
            _tween->Kill(_complete);
            _tween.reset();
        }
    }

private:
    std::optional<Engine::Tween> _tween;
    bool _complete;
};

}  // namespace Gantry
