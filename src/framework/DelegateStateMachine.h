#pragma once
// The state machine every phased flow is written with:
//
//     _machine = DelegateStateMachine<State>::Create()
//                    ->Bind(State::Idle, IdleState)
//                    ->Bind(State::Walk, WalkState)
//                    ->StartFrom(State::Idle);
//
// A state is a StateDelegate: it gets the machine's transitor and the one
// composite that every state of this machine shares. A transition sets
// CurrentKey, clears the composite (disposing what the state being left added,
// in insertion order, already seeing the new key), then calls the new state.
// Transitions nest: EnterTo inside a state runs the whole next transition
// before it returns. A transition allocates nothing.
//
// A state captures the transitor it is given (by reference), never a
// shared_ptr to its own machine: that would be a cycle that is never freed.
// Dispose destroys the callables once no transition is under way, so a stream
// callback that disposes its own machine must not use the state's captures
// afterwards.
//
// Exceptions from a state or from a disposable being cleared pass out of
// StartFrom / EnterTo unchanged; the new key is current by then, and what the
// failed state added stays until the next transition.
#include <memory>

#include "engine/rx/CompositeDisposable.h"
#include "framework/AbstractStateMachine.h"
#include "framework/StateDelegate.h"

namespace Gantry {

template <class TKey>
class DelegateStateMachine final : public AbstractStateMachine<TKey, StateDelegate<TKey>> {
    struct CreateKey {
        explicit CreateKey() = default;
    };

public:
    using Binder = IStateMachineBinder<TKey, StateDelegate<TKey>>;

    static std::shared_ptr<Binder> Create() { return std::make_shared<DelegateStateMachine>(CreateKey{}); }

    // Only Create can make the key; the constructor is public for make_shared.
    explicit DelegateStateMachine(CreateKey) {}

    // Unbinds every state, then disposes the composite: the current state's
    // disposables now, anything added to it later at once.
    void Dispose() override {
        AbstractStateMachine<TKey, StateDelegate<TKey>>::Dispose();
        _disposable.Dispose();
    }

protected:
    void StartDelegate(const StateDelegate<TKey>& stateDelegate) override {
        _disposable.Clear();
        stateDelegate(*this, _disposable);
    }

private:
    Engine::CompositeDisposable _disposable;
};

}  // namespace Gantry
