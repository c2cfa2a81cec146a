#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/rx/IDisposable.h"
#include "engine/rx/Subscription.h"

namespace Engine {

// The unit of lifetime: a collection of disposables. Clear disposes the
// members in insertion order and keeps the composite usable; Dispose does the
// same and then disposes anything added later at once.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override { Dispose(); }

    void Add(std::shared_ptr<IDisposable> disposable);
    void Add(Subscription&& subscription) { Add(subscription.Release()); }

    // Room for `count` members, also while a clear hands them over, so that
    // a composite refilled every few frames stops touching the heap at once.
    void Reserve(std::size_t count) {
        _items.reserve(count);
        _clearing.reserve(count);
    }

    void Clear();
    void Dispose() override;

    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<std::shared_ptr<IDisposable>> _items;
    // Reused buffer: clearing swaps the members out so that disposals which
    // add new members never touch the list being walked.
    std::vector<std::shared_ptr<IDisposable>> _clearing;
    bool _isClearing = false;
    bool _disposed = false;
};

}  // namespace Engine
