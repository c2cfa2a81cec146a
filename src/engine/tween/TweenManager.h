#pragma once
// TweenManager: owns every tween from its creation until it ends (completes
// or is killed), then drops it. The application calls Update once per frame,
// after timers. Tweens created during an Update start on the next one; a
// tween killed during an Update does not advance further. Active tweens live
// in one vector compacted in place, so a steady frame allocates nothing.
#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
class TweenCore;
}

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Advances each tween on its clock: game time (`scaledDelta`) or real
    // time (`unscaledDelta`), both in seconds.
    void Update(float scaledDelta, float unscaledDelta);

    // Kills every tween without completing it (scene teardown).
    void KillAll();

    // Takes a new tween; the Tweens factories call it.
    void Add(std::shared_ptr<Detail::TweenCore> tween);

    // Tweens held, ended ones included until the next Update drops them.
    std::size_t Count() const { return _tweens.size(); }
    // True while Update advances the tweens.
    bool IsUpdating() const { return _updating; }

private:
    void DropEnded();

    std::vector<std::shared_ptr<Detail::TweenCore>> _tweens;
    // Reused: ended tweens are moved here and released after compaction, so
    // destructors that create tweens never meet a vector being compacted.
    std::vector<std::shared_ptr<Detail::TweenCore>> _dropped;
    bool _updating = false;
};

}  // namespace Engine
