#pragma once
#include <memory>

#include "framework/IStateMachine.h"

namespace Gantry {

// Builds a machine in one chain: Bind each state, then StartFrom the first.
// Both return the same object, so the chain keeps it alive until the owner
// stores what StartFrom returns.
template <class TKey, class TDelegate>
class IStateMachineBinder {
public:
    virtual ~IStateMachineBinder() = default;

    // Throws InvalidOperationException when `stateKey` is already bound.
    virtual std::shared_ptr<IStateMachineBinder> Bind(TKey stateKey, TDelegate stateDelegate) = 0;
    // Enters `stateKey`; throws InvalidOperationException when it is not bound.
    virtual std::shared_ptr<IStateMachine<TKey>> StartFrom(TKey stateKey) = 0;
};

}  // namespace Gantry
