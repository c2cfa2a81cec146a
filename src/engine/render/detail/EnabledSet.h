#pragma once
// The components of one kind that are active and enabled, so the renderer
// walks its renderers without searching the whole scene. Members join in
// OnEnable and leave in OnDisable (which also runs on destruction); removal
// swaps the last member into the hole, so the order is not kept.
#include <cstddef>
#include <vector>

#include "engine/core/Assert.h"

namespace Engine::detail {

template <class T>
class EnabledSet {
public:
    static constexpr std::size_t NotMember = static_cast<std::size_t>(-1);

    // The one set of each kind.
    static EnabledSet& Global() {
        static EnabledSet set;
        return set;
    }

    // `slot` is the member's own index field; the set keeps it up to date.
    void Insert(T* item, std::size_t& slot) {
        VOLLEY_ASSERT(slot == NotMember,
                      "inserted twice: insert a member when it is enabled and erase it when disabled");
        slot = _items.size();
        _items.push_back(item);
        _slots.push_back(&slot);
    }

    void Erase(std::size_t& slot) {
        if (slot == NotMember) {
            return;
        }
        std::size_t last = _items.size() - 1;
        _items[slot] = _items[last];
        _slots[slot] = _slots[last];
        *_slots[slot] = slot;
        _items.pop_back();
        _slots.pop_back();
        slot = NotMember;
    }

    const std::vector<T*>& Items() const { return _items; }

    // Room for `more` members beyond those in the set now.
    void Reserve(std::size_t more) {
        _items.reserve(_items.size() + more);
        _slots.reserve(_slots.size() + more);
    }

private:
    std::vector<T*> _items;
    std::vector<std::size_t*> _slots;
};

}  // namespace Engine::detail
