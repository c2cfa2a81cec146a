#pragma once
// A timeline of nested tweens and callbacks. Items are kept in order of their
// start time, so one pass over them visits the timeline in time order: a
// tween placed after another reads its start values after the earlier one
// has been moved on.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace Engine::Detail {

class SequenceCore final : public TweenCore {
public:
    // A sequence itself runs linearly unless given an ease.
    // Item lists are reused from ended sequences, so a sequence built in a
    // steady frame (a tank turning to its next target) touches no heap.
    SequenceCore();
    ~SequenceCore() override;

    // Append places at the current end, Join at the start of the last tween
    // placed, Insert at `time`; a sequence is built before it plays.
    void Append(std::shared_ptr<TweenCore> tween);
    void Join(std::shared_ptr<TweenCore> tween);
    void Insert(float time, std::shared_ptr<TweenCore> tween);
    void AppendInterval(float seconds);
    void InsertCallback(float time, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback) { InsertCallback(_end, std::move(callback)); }

    void Rewind() override;

    // Room for `count` sequences of up to `items` items each, made now so
    // that building that many later (every tank turning at once) touches no
    // heap.
    static void Reserve(std::size_t count, std::size_t items);

protected:
    void Apply(float eased, bool playing) override;
    void OnLoopRestart() override;
    bool CanYoyo() const override { return false; }

private:
    struct Item {
        float Start = 0.0f;
        float End = 0.0f;
        std::shared_ptr<TweenCore> Tween;  // empty for a callback
        std::function<void()> Callback;
        bool Fired = false;
    };

    void Place(Item item);
    void RewindItems();
    static std::vector<std::vector<Item>>* SpareItemLists();
    static std::size_t& SpareItemListLimit();

    std::vector<Item> _items;
    // Items before this index have fired (callbacks) or finished (tweens)
    // since the last rewind; playing skips them.
    std::size_t _settled = 0;
    float _end = 0.0f;
    float _lastTweenStart = 0.0f;
};

}  // namespace Engine::Detail
