#pragma once
#include <memory>
#include <utility>

#include "engine/rx/IDisposable.h"

namespace Engine {

class CompositeDisposable;

// The move-only handle of a lifetime. Destroying it or calling Dispose ends
// what it holds; AddTo hands it to the composite (or to any owner with a
// Disposables() composite, such as a scene object) that ends it later.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<IDisposable> disposable) : _disposable(std::move(disposable)) {}
    Subscription(Subscription&& other) noexcept : _disposable(std::move(other._disposable)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _disposable = std::move(other._disposable);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto disposable = std::move(_disposable)) {
            disposable->Dispose();
        }
    }

    bool IsEmpty() const { return _disposable == nullptr; }

    // Gives up ownership without disposing.
    std::shared_ptr<IDisposable> Release() { return std::move(_disposable); }

    void AddTo(CompositeDisposable& composite) &&;

    template <class Owner>
    requires requires(Owner& owner) { owner.Disposables(); }
    void AddTo(Owner& owner) && { std::move(*this).AddTo(owner.Disposables()); }

private:
    std::shared_ptr<IDisposable> _disposable;
};

}  // namespace Engine
