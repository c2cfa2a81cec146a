#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/detail/TweenCore.h"

namespace Engine {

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
    return static_cast<float>(core->Span() - core->Delay());
}

float Tween::Elapsed() const {
    auto core = Lock();
    if (!core || core->IsEnded()) {
        return 0.0f;
    }
    return static_cast<float>(std::max(0.0, core->Position() - core->Delay()));
}

void Tween::Kill(bool complete) const {
    if (auto core = Lock()) {
        if (complete) {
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

Tween Tween::SetEase(Ease ease) const {
    if (auto core = Lock()) {
        core->SetEase(ease);
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (auto core = Lock()) {
        core->SetDelay(seconds);
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto core = Lock()) {
        core->SetLoops(loops, type);
    }
    return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
    if (auto core = Lock()) {
        core->SetUnscaled(unscaled);
    }
    return *this;
}

Tween Tween::SetLink(GameObject& target) const {
    if (auto core = Lock()) {
        core->SetLink(target);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (auto core = Lock()) {
        core->SetOnComplete(std::move(callback));
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (auto core = Lock()) {
        core->SetOnUpdate(std::move(callback));
    }
    return *this;
}

}  // namespace Engine
