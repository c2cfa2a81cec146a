#pragma once
// A tween of one value reached through a getter and a setter. Any value type
// with an Interpolate overload can be tweened.
#include <functional>
#include <utility>

#include "engine/tween/detail/Interpolate.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine::Detail {

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, const T& end, float duration, const void* kind = nullptr)
        : TweenCore(duration),
          _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(end),
          _kind(kind) {}

    // Which shortcut made it (a tag of the transform property it tweens), or null.
    const void* Kind() const { return _kind; }
    // Plays again from the value as it stands at the next advance to `end`.
    void Restart(const T& end, float duration) {
        _end = end;
        Replay(duration);
    }

protected:
    void Begin() override { _start = _getter(); }
    void Apply(float eased, bool) override { _setter(Interpolate(_start, _end, eased)); }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
    const void* _kind;
};

}  // namespace Engine::Detail
