#include "engine/rx/CompositeDisposable.h"

#include <utility>

namespace Engine {

void Subscription::AddTo(CompositeDisposable& composite) && {
    composite.Add(Release());
}

void CompositeDisposable::Add(std::shared_ptr<IDisposable> disposable) {
    if (!disposable) {
        return;
    }
    if (_disposed) {
        disposable->Dispose();
        return;
    }
    _items.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
    if (_isClearing) {
        // A member's disposal cleared us again: dispose what it added since.
        std::vector<std::shared_ptr<IDisposable>> nested;
        nested.swap(_items);
        for (auto& item : nested) {
            item->Dispose();
        }
        return;
    }
    _isClearing = true;
    _clearing.swap(_items);
    std::size_t index = 0;
    try {
        for (; index < _clearing.size(); ++index) {
            _clearing[index]->Dispose();
        }
    } catch (...) {
        // Members not yet reached stay owned, ahead of anything added since.
        _items.insert(_items.begin(),
                      std::make_move_iterator(_clearing.begin() + static_cast<std::ptrdiff_t>(index) + 1),
                      std::make_move_iterator(_clearing.end()));
        _clearing.clear();
        _isClearing = false;
        throw;
    }
    _clearing.clear();
    _isClearing = false;
}

void CompositeDisposable::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    Clear();
    // Members added during that last clear are disposed too.
    while (!_items.empty()) {
        Clear();
    }
}

}  // namespace Engine
