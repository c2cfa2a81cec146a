#pragma once
#include <functional>

#include "engine/rx/CompositeDisposable.h"
#include "framework/IStateMachineTransitor.h"

namespace Gantry {

// A state: runs once each time the state is entered. What it puts into
// `composite` lives exactly as long as the state.
template <class TKey>
using StateDelegate =
    std::function<void(IStateMachineTransitor<TKey>& stateMachine, Engine::CompositeDisposable& composite)>;

}  // namespace Gantry
