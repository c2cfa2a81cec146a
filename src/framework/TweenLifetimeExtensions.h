#pragma once
// Tweens started in a state live exactly as long as the state: add them to
// its composite. The game always passes complete = false, so leaving a state
// stops its animations where they are and their completion callbacks (which
// often trigger the next transition) never run.
#include <memory>

#include "engine/core/PoolAllocator.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subscription.h"
#include "framework/TweenDisposable.h"

namespace Gantry::TweenLifetimeExtensions {

inline std::shared_ptr<TweenDisposable> ToDisposable(const Engine::Tween& tween, bool complete = false) {
    return Engine::MakePooled<TweenDisposable>(tween, complete);
}

inline void AddTo(const Engine::Tween& tween, Engine::CompositeDisposable& composite, bool complete = false) {
    composite.Add(ToDisposable(tween, complete));
}

}  // namespace Gantry::TweenLifetimeExtensions
