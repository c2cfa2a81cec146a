#pragma once

namespace Gantry {

// The narrow handle a state receives: it can only move the machine on.
template <class TKey>
class IStateMachineTransitor {
public:
    virtual ~IStateMachineTransitor() = default;

    // Leaves the current state (disposing what it owns) and runs the state
    // bound to `stateKey`, all before returning; allowed from inside a state.
    virtual void EnterTo(TKey stateKey) = 0;
};

}  // namespace Gantry
