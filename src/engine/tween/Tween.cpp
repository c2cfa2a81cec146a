/*
 * Each call on a handle locks its weak pointer, which keeps the core alive for that call, and does
 * nothing more if the core is gone. Queries also treat an ended core as gone, since its manager
 * may still hold it. Setters pass a small lambda to Configure, which applies it to the locked
 * core.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/detail/TweenCore.h"

namespace Engine {

std::shared_ptr<Detail::TweenCore> Detail::CoreOf(const Tween& tween) {
    return tween.Lock();
}

bool Tween::IsActive() const {
    auto core = Lock();
    return core && !core->IsEnded();
}

bool Tween::IsPlaying() const {
    auto core = Lock();
    return core && !core->IsEnded() && core->Started() && !core->Finished();
}

float Tween::Duration() const {
    auto core = Lock();
    if (!core || core->IsEnded()) {
        return 0.0f;
    }
    // Span includes the delay: a span of 2.5 s with a delay of 0.5 s gives 2 s.
    return static_cast<float>(core->Span() - core->Delay());
}

float Tween::Elapsed() const {
    auto core = Lock();
    if (!core || core->IsEnded()) {
        return 0.0f;
    }
    // Position counts from the start of the delay, so 0.2 s into a 0.5 s delay the difference is
    // -0.3 and the clamp gives 0.
    return static_cast<float>(std::max(0.0, core->Position() - core->Delay()));
}

void Tween::Kill(bool complete) const {
    if (auto core = Lock()) {
        if (complete) {
            // Goes before Kill, while the tween can still reach its end values.
            core->Complete();
        }
        core->Kill();
    }
}

void Tween::Complete() const {
    if (auto core = Lock()) {
        core->Complete();
    }
}

template <class Change>
Tween Tween::Configure(Change change) const {
    if (auto core = Lock()) {
        change(*core);
    }
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    return Configure([ease](Detail::TweenCore& core) { core.SetEase(ease); });
}

Tween Tween::SetDelay(float seconds) const {
    return Configure([seconds](Detail::TweenCore& core) { core.SetDelay(seconds); });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    return Configure([loops, type](Detail::TweenCore& core) { core.SetLoops(loops, type); });
}

Tween Tween::SetUpdate(bool unscaled) const {
    return Configure([unscaled](Detail::TweenCore& core) { core.SetUnscaled(unscaled); });
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    return Configure([&callback](Detail::TweenCore& core) { core.SetOnComplete(std::move(callback)); });
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    return Configure([&callback](Detail::TweenCore& core) { core.SetOnUpdate(std::move(callback)); });
}

}  // namespace Engine
