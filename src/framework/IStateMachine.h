#pragma once
#include "engine/rx/IDisposable.h"
#include "framework/IStateMachineTransitor.h"

namespace Gantry {

// A started machine. Disposing it ends the current state and unbinds every
// state, so later transitions throw.
template <class TKey>
class IStateMachine : public IStateMachineTransitor<TKey>, public Engine::IDisposable {
public:
    // The key entered last; the key type's default before the first start.
    virtual TKey CurrentKey() const = 0;
};

}  // namespace Gantry
