#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/detail/TweenCore.h"

namespace Engine {

TweenManager::~TweenManager() {
    KillAll();
}

void TweenManager::Add(std::shared_ptr<Detail::TweenCore> tween) {
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    _updating = true;
    // Tweens added from callbacks land past `count` and wait for the next Update.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The vector may grow meanwhile; the tween itself stays put.
        Detail::TweenCore* tween = _tweens[i].get();
        if (tween->Parent() == nullptr) {
            tween->Advance(std::max(0.0f, tween->Unscaled() ? unscaledDelta : scaledDelta));
        }
    }
    _updating = false;
    DropEnded();
}

void TweenManager::KillAll() {
    for (const auto& tween : _tweens) {
        tween->Kill();
    }
    if (!_updating) {
        DropEnded();
    }
}

void TweenManager::DropEnded() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // A tween added to a sequence belongs to the sequence now.
        if (_tweens[i]->IsEnded() || _tweens[i]->Parent() != nullptr) {
            _dropped.push_back(std::move(_tweens[i]));
        } else if (kept++ != i) {
            _tweens[kept - 1] = std::move(_tweens[i]);
        }
    }
    _tweens.resize(kept);
    _dropped.clear();
}

}  // namespace Engine
