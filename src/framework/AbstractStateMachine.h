#pragma once
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/IStateMachine.h"
#include "framework/IStateMachineBinder.h"
#include "framework/InvalidOperationException.h"
#include "framework/KeyText.h"

namespace Gantry {

// A keyed state machine without a transition table: any bound state may be
// entered from any other, and entering is always a full transition, also into
// the current state. How a state is run (and what it owns) is left to the
// derived class.
//
// Owned through std::shared_ptr (the derived class's factory makes it). A
// transition keeps the machine alive until it returns, so a state may drop the
// owner's last reference or dispose the machine from inside its own callable.
template <class TKey, class TDelegate>
class AbstractStateMachine : public IStateMachineBinder<TKey, TDelegate>,
                             public IStateMachine<TKey>,
                             public std::enable_shared_from_this<AbstractStateMachine<TKey, TDelegate>> {
    static_assert(NamedKey<TKey>, "a state key must have a name: declare ToString(key) next to the key type");

public:
    std::shared_ptr<IStateMachineBinder<TKey, TDelegate>> Bind(TKey stateKey, TDelegate stateDelegate) final {
        if (_states.contains(stateKey)) {
            throw InvalidOperationException("The state with key " + KeyText(stateKey) + " is already exist");
        }
        _states.emplace(std::move(stateKey), std::move(stateDelegate));
        return this->shared_from_this();
    }

    std::shared_ptr<IStateMachine<TKey>> StartFrom(TKey stateKey) final {
        Enter(std::move(stateKey));
        return this->shared_from_this();
    }

    void EnterTo(TKey stateKey) final { Enter(std::move(stateKey)); }

    TKey CurrentKey() const final { return _currentKey; }

    // Unbinds every state. Safe inside a running state: the callables stay
    // alive until the outermost transition has returned.
    void Dispose() override {
        _currentState = nullptr;
        if (_running == 0) {
            _states.clear();
            return;
        }
        while (!_states.empty()) {
            _retired.push_back(_states.extract(_states.begin()));
        }
    }

protected:
    AbstractStateMachine() = default;

    // Runs the state just entered; CurrentKey already names it.
    virtual void StartDelegate(const TDelegate& stateDelegate) = 0;

private:
    using StateMap = std::unordered_map<TKey, TDelegate>;

    class RunningScope {
    public:
        explicit RunningScope(AbstractStateMachine& machine) : _machine(machine) { ++_machine._running; }
        ~RunningScope() {
            if (--_machine._running == 0) {
                _machine._retired.clear();
            }
        }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        AbstractStateMachine& _machine;
    };

    void Enter(TKey stateKey) {
        auto found = _states.find(stateKey);
        if (found == _states.end()) {
            throw InvalidOperationException("The state with key " + KeyText(stateKey) + " doesn't exist");
        }
        auto keepAlive = this->weak_from_this().lock();
        RunningScope running(*this);
        _currentKey = std::move(stateKey);
        _currentState = &found->second;
        StartDelegate(found->second);
    }

    // Node-based, so a callable's address survives binding more states while
    // it runs.
    StateMap _states;
    const TDelegate* _currentState = nullptr;
    TKey _currentKey{};
    // Callables unbound by Dispose while a transition was under way.
    std::vector<typename StateMap::node_type> _retired;
    int _running = 0;
};

}  // namespace Gantry
