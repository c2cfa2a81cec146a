#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/PoolAllocator.h"

namespace Engine::Detail {

namespace {

// Enough for the sequences that come and go together in one busy frame; a
// list beyond it is simply freed. Reserve raises it for bigger fields.
constexpr std::size_t DefaultSpareItemLists = 256;

}  // namespace

std::vector<std::vector<SequenceCore::Item>>* SequenceCore::SpareItemLists() {
    // Null once this thread's lists are gone: sequences that outlive them
    // (held by a static manager) free their own.
    thread_local bool gone = false;
    struct Spare {
        std::vector<std::vector<Item>> Lists;
        ~Spare() { gone = true; }
    };
    thread_local Spare spare;
    return gone ? nullptr : &spare.Lists;
}

std::size_t& SequenceCore::SpareItemListLimit() {
    thread_local std::size_t limit = DefaultSpareItemLists;
    return limit;
}

void SequenceCore::Reserve(std::size_t count, std::size_t items) {
    std::size_t& limit = SpareItemListLimit();
    limit = std::max(limit, count);
    if (auto* spare = SpareItemLists()) {
        spare->reserve(limit);
    }
    // Made and dropped together: the pool keeps their blocks and the spare
    // lists keep their items' room.
    std::vector<std::shared_ptr<SequenceCore>> held;
    held.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        held.push_back(MakePooled<SequenceCore>());
        held.back()->_items.reserve(items);
    }
}

SequenceCore::SequenceCore() : TweenCore(0.0f, Ease::Linear) {
    auto* spare = SpareItemLists();
    if (spare != nullptr && !spare->empty()) {
        _items.swap(spare->back());
        spare->pop_back();
    }
}

SequenceCore::~SequenceCore() {
    // Handles may keep a nested tween alive after its sequence is gone.
    for (Item& item : _items) {
        if (item.Tween) {
            item.Tween->SetParent(nullptr);
        }
    }
    _items.clear();
    auto* spare = SpareItemLists();
    const std::size_t limit = SpareItemListLimit();
    if (spare != nullptr && _items.capacity() > 0 && spare->size() < limit) {
        if (spare->capacity() < limit) {
            spare->reserve(limit);
        }
        spare->push_back(std::move(_items));
    }
}

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    Insert(_end, std::move(tween));
}

void SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
    Insert(_lastTweenStart, std::move(tween));
}

void SequenceCore::Insert(float time, std::shared_ptr<TweenCore> tween) {
    VOLLEY_ASSERT(
        tween && tween.get() != this && tween->Parent() == nullptr && !tween->Started(),
        "a sequence takes a fresh tween: not started, not in another sequence, not the sequence itself");
    VOLLEY_ASSERT(tween->Loops() >= 0,
                  "a tween in a sequence cannot loop for ever: give it a number of loops");
    time = std::max(time, 0.0f);
    float end = time + static_cast<float>(tween->Span());
    tween->SetParent(this);
    _lastTweenStart = time;
    Place(Item{time, end, std::move(tween), {}, false});
}

void SequenceCore::AppendInterval(float seconds) {
    VOLLEY_ASSERT(!Started(), "a sequence is built before it plays: add every item before the first update");
    _end += std::max(seconds, 0.0f);
    SetDuration(_end);
}

void SequenceCore::InsertCallback(float time, std::function<void()> callback) {
    time = std::max(time, 0.0f);
    Place(Item{time, time, nullptr, std::move(callback), false});
}

void SequenceCore::Place(Item item) {
    VOLLEY_ASSERT(!Started(), "a sequence is built before it plays: add every item before the first update");
    // After every item of the same start time, so equal times keep the order they were added in.
    auto at = std::upper_bound(_items.begin(), _items.end(), item.Start,
                               [](float start, const Item& other) { return start < other.Start; });
    _end = std::max(_end, item.End);
    _items.insert(at, std::move(item));
    SetDuration(_end);
}

void SequenceCore::Apply(float eased, bool playing) {
    float time = eased * Duration();
    // Items before `_settled` have fired or finished: a fight's thousand
    // death callbacks are not walked again on every frame after they fired.
    for (std::size_t i = _settled; i < _items.size(); ++i) {
        Item& item = _items[i];
        if (item.Start > time) {
            break;
        }
        if (item.Tween) {
            if (!item.Tween->Finished()) {
                // Past its end in float terms means at its end: rounding must not leave it short.
                double local = time >= item.End ? item.Tween->Span() : static_cast<double>(time - item.Start);
                item.Tween->GoTo(local, playing);
            }
        } else if (playing && !item.Fired) {
            item.Fired = true;
            if (item.Callback) {
                item.Callback();
            }
        }
        // A callback may have killed or completed this sequence.
        if (IsEnded()) {
            return;
        }
        bool done = item.Tween ? item.Tween->Finished() : item.Fired;
        if (i == _settled && done) {
            ++_settled;
        }
    }
}

void SequenceCore::OnLoopRestart() {
    // The round that ended plays out before the next one begins.
    Apply(1.0f, true);
    if (!IsEnded()) {
        RewindItems();
    }
}

void SequenceCore::Rewind() {
    ResetPosition();
    RewindItems();
}

void SequenceCore::RewindItems() {
    _settled = 0;
    if (!OwnerAlive()) {
        return;
    }
    // Latest first, so the earliest tween's start values are the ones left.
    for (auto item = _items.rbegin(); item != _items.rend(); ++item) {
        if (item->Tween) {
            item->Tween->Rewind();
        }
        item->Fired = false;
    }
}

}  // namespace Engine::Detail
