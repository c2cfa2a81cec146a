#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "engine/rx/CompositeDisposable.h"
#include "framework/DelegateStateMachine.h"

namespace {

enum class BenchState { A, B };

std::string_view ToString(BenchState state) {
    return state == BenchState::A ? "A" : "B";
}

using Gantry::DelegateStateMachine;
using Transitor = Gantry::IStateMachineTransitor<BenchState>;

class NoopDisposable final : public Engine::IDisposable {
public:
    void Dispose() override { benchmark::ClobberMemory(); }
};

// Binds both states to `stateDelegate`, then times one EnterTo per iteration,
// alternating between them.
template <class Delegate>
void RunTransitions(benchmark::State& state, const Delegate& stateDelegate) {
    auto machine = DelegateStateMachine<BenchState>::Create()
                       ->Bind(BenchState::A, stateDelegate)
                       ->Bind(BenchState::B, stateDelegate)
                       ->StartFrom(BenchState::A);
    bool toB = true;
    for (auto _ : state) {
        machine->EnterTo(toB ? BenchState::B : BenchState::A);
        toB = !toB;
    }
}

// One EnterTo between two states whose callables do nothing: the machine's own cost.
void StateMachineBareTransition(benchmark::State& state) {
    auto noop = [](Transitor&, Engine::CompositeDisposable&) {};
    RunTransitions(state, noop);
}
BENCHMARK(StateMachineBareTransition);

// The usual shape: each state puts one disposable into its composite, which
// the next transition disposes.
void StateMachineTransitionWithOneDisposable(benchmark::State& state) {
    auto addOne = [](Transitor&, Engine::CompositeDisposable& composite) {
        composite.Add(std::make_shared<NoopDisposable>());
    };
    RunTransitions(state, addOne);
}
BENCHMARK(StateMachineTransitionWithOneDisposable);

// Entering a state that builds and starts a two-state inner machine, as a
// unit's behaviour states do; leaving it disposes the inner machine.
void StateMachineTransitionIntoNestedMachine(benchmark::State& state) {
    auto noop = [](Transitor&, Engine::CompositeDisposable&) {};
    auto nest = [noop](Transitor&, Engine::CompositeDisposable& composite) {
        composite.Add(DelegateStateMachine<BenchState>::Create()
                          ->Bind(BenchState::A, noop)
                          ->Bind(BenchState::B, noop)
                          ->StartFrom(BenchState::A));
    };
    RunTransitions(state, nest);
}
BENCHMARK(StateMachineTransitionIntoNestedMachine);

}  // namespace
