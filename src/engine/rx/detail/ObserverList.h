#pragma once
// The subscriber list behind every subject and property. Rules:
// - subscribers are called in subscription order;
// - a subscriber disposed during an emission receives nothing more, even later
//   in that emission;
// - a subscriber added during an emission starts with the next one;
// - a callback is never destroyed while it runs (its captures stay valid).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/PoolAllocator.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subscription.h"

namespace Engine::Detail {

template <class T>
class ObserverNode final : public IDisposable {
public:
    ObserverNode(std::function<void(const T&)> onNext, std::function<void()> onCompleted)
        : _onNext(std::move(onNext)), _onCompleted(std::move(onCompleted)) {}

    void Dispose() override {
        _active = false;
        if (_invoking == 0) {
            Release();
        }
    }

    bool IsActive() const { return _active; }

    // Frame streams: values up to `stamp` (the frame of subscription) are
    // not delivered.
    void SkipThrough(std::int64_t stamp) requires std::is_integral_v<T> {
        _skipThrough = stamp;
        _gated = true;
    }

    void Next(const T& value) {
        if (!_active || !_onNext) {
            return;
        }
        if constexpr (std::is_integral_v<T>) {
            if (_gated && static_cast<std::int64_t>(value) <= _skipThrough) {
                return;
            }
        }
        ++_invoking;
        _onNext(value);
        --_invoking;
        if (!_active && _invoking == 0) {
            Release();
        }
    }

    void Complete() {
        if (!_active) {
            return;
        }
        _active = false;
        ++_invoking;
        if (_onCompleted) {
            _onCompleted();
        }
        --_invoking;
        if (_invoking == 0) {
            Release();
        }
    }

private:
    void Release() {
        // Moving out first: the callbacks' captures may dispose other nodes.
        auto onNext = std::move(_onNext);
        auto onCompleted = std::move(_onCompleted);
        _onNext = nullptr;
        _onCompleted = nullptr;
    }

    std::function<void(const T&)> _onNext;
    std::function<void()> _onCompleted;
    bool _active = true;
    bool _gated = false;
    int _invoking = 0;
    std::int64_t _skipThrough = 0;
};

template <class T>
class ObserverList {
public:
    std::shared_ptr<ObserverNode<T>> Add(std::function<void(const T&)> onNext,
                                         std::function<void()> onCompleted) {
        // Short lists (a unit's own properties) drop their disposed nodes at
        // once, so the nodes' pooled blocks come back for the next
        // subscription; long ones only when they have doubled.
        if (_emitting == 0 && (_nodes.size() <= ShortList || _nodes.size() >= _compactAt)) {
            Compact();
            _compactAt = _nodes.size() * 2 + 8;
        }
        auto node = MakePooled<ObserverNode<T>>(std::move(onNext), std::move(onCompleted));
        if (_nodes.capacity() == 0) {
            // Room for a state's subscriber and the one it hands over to
            // during an emission, from the first subscription on.
            _nodes.reserve(ShortList / 2);
        }
        _nodes.push_back(node);
        return node;
    }

    void Emit(const T& value) {
        ++_emitting;
        std::size_t count = _nodes.size();
        std::size_t inactive = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // A frame stream's thousands of nodes lie apart on the heap and
            // are not in cache a frame later: fetch a few ahead (both lines
            // of a node: its flags and its callback).
            constexpr std::size_t NodesAhead = 4;
            if (i + NodesAhead < count) {
                const char* ahead = reinterpret_cast<const char*>(_nodes[i + NodesAhead].get());
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            // Index access: subscriptions made by a callback may grow the vector.
            ObserverNode<T>* node = _nodes[i].get();
            if (node->IsActive()) {
                node->Next(value);
            }
            // Also those that a callback disposed (a state left on this
            // value): dropped right after the emission.
            if (!node->IsActive()) {
                ++inactive;
            }
        }
        --_emitting;
        if (_emitting == 0 && inactive > 0) {
            Compact();
        }
    }

    void CompleteAll() {
        ++_emitting;
        std::size_t count = _nodes.size();
        for (std::size_t i = 0; i < count; ++i) {
            _nodes[i]->Complete();
        }
        --_emitting;
        if (_emitting == 0) {
            _nodes.clear();
        }
    }

    bool HasObservers() const {
        for (const auto& node : _nodes) {
            if (node->IsActive()) {
                return true;
            }
        }
        return false;
    }

private:
    void Compact() {
        std::erase_if(_nodes, [](const auto& node) { return !node->IsActive(); });
    }

    static constexpr std::size_t ShortList = 8;

    std::vector<std::shared_ptr<ObserverNode<T>>> _nodes;
    std::size_t _compactAt = 8;
    int _emitting = 0;
};

}  // namespace Engine::Detail
