/*
 * Checks a state machine whose states are functions bound to keys. A binder collects the states,
 * StartFrom enters the first, and EnterTo switches, either from outside or from within a running
 * state through its transitor. Each state receives a composite for whatever must end with it. The
 * tests fix the order of a transition: look the key up, make it current, dispose the old state's
 * composite, run the new state. They record events in a log and compare the whole sequence, also
 * for nested transitions, exceptions and machines destroyed while a state runs.
 */
#include "framework/DelegateStateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Subject.h"
#include "framework/InvalidOperationMessage.h"

namespace Phases {

// Idle comes first and so has the value zero, which CurrentKey reports before a start. Unbound is
// a named value that no test binds.
enum class Phase { Idle, Walk, Run, Unbound };

std::string_view ToString(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "Idle";
        case Phase::Walk:
            return "Walk";
        case Phase::Run:
            return "Run";
        case Phase::Unbound:
            return "Unbound";
    }
    // Reached for a value with no enumerator, such as 9. The empty name is what lets the machine's
    // message fall back to the number.
    return {};
}

// Deliberately without a ToString: it cannot key a machine.
enum class Bare { Zero, One, Seven = 7 };

}  // namespace Phases

namespace {

using Engine::CompositeDisposable;
using Gantry::DelegateStateMachine;
using Gantry::InvalidOperationException;
using Gantry::IStateMachineTransitor;
using Phases::Phase;

class CallbackDisposable final : public Engine::IDisposable {
public:
    explicit CallbackDisposable(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}
    void Dispose() override {
        // The callback is moved into a local before it is called, so its captures stay alive even
        // if the call destroys this object. An empty callback is skipped.
        if (auto onDispose = std::move(_onDispose)) {
            onDispose();
        }
    }

private:
    std::function<void()> _onDispose;
};

std::shared_ptr<Engine::IDisposable> OnDispose(std::function<void()> onDispose) {
    return std::make_shared<CallbackDisposable>(std::move(onDispose));
}

using Transitor = IStateMachineTransitor<Phase>;
using Log = std::vector<std::string>;

TEST(DelegateStateMachine, BindingAKeyTwiceThrowsAndKeepsTheFirstBinding) {
    Log log;
    auto binder = DelegateStateMachine<Phase>::Create()->Bind(
        Phase::Walk, [&](Transitor&, CompositeDisposable&) { log.push_back("first"); });
    // The refused Bind must leave the binder usable: it is started afterwards, and only the first
    // function runs.
    EXPECT_EQ(InvalidOperationMessage([&] {
                  binder->Bind(Phase::Walk,
                               [&](Transitor&, CompositeDisposable&) { log.push_back("second"); });
              }),
              "The state with key Walk is already exist");
    auto machine = binder->StartFrom(Phase::Walk);
    EXPECT_EQ(log, Log{"first"});
}

// An enumeration without names would make messages read "key 1"; such a
// machine does not compile.
static_assert(!Gantry::NamedKey<Phases::Bare>);
// Integers and strings qualify as keys without a ToString of their own; an enumeration needs one.
static_assert(Gantry::NamedKey<Phase> && Gantry::NamedKey<int> && Gantry::NamedKey<std::string>);

TEST(DelegateStateMachine, MessagesNameTheKey) {
    auto noop = [](auto&, CompositeDisposable&) {};
    auto phasedTwice = DelegateStateMachine<Phase>::Create()->Bind(Phase::Run, noop);
    EXPECT_EQ(InvalidOperationMessage([&] { phasedTwice->Bind(Phase::Run, noop); }),
              "The state with key Run is already exist");
    // A value the enumeration does not name still says which it was.
    EXPECT_EQ(InvalidOperationMessage([&] { phasedTwice->StartFrom(static_cast<Phase>(9)); }),
              "The state with key 9 doesn't exist");

    auto numbered = DelegateStateMachine<int>::Create();
    EXPECT_EQ(InvalidOperationMessage([&] { numbered->StartFrom(-3); }),
              "The state with key -3 doesn't exist");

    auto named = DelegateStateMachine<std::string>::Create();
    EXPECT_EQ(InvalidOperationMessage([&] { named->StartFrom("Menu"); }),
              "The state with key Menu doesn't exist");

    auto phased = DelegateStateMachine<Phase>::Create();
    EXPECT_EQ(InvalidOperationMessage([&] { phased->StartFrom(Phase::Unbound); }),
              "The state with key Unbound doesn't exist");
}

TEST(DelegateStateMachine, CurrentKeyIsTheDefaultUntilStartedAndStartFromReturnsTheSameMachine) {
    bool ran = false;
    auto binder = DelegateStateMachine<Phase>::Create()->Bind(
        Phase::Run, [&](Transitor&, CompositeDisposable&) { ran = true; });
    // The binder and the started machine are two interfaces of one object, so the cast allows
    // CurrentKey to be read before StartFrom and the identity to be compared after it.
    auto* asMachine = dynamic_cast<Gantry::IStateMachine<Phase>*>(binder.get());
    ASSERT_NE(asMachine, nullptr);
    EXPECT_EQ(asMachine->CurrentKey(), Phase::Idle);
    EXPECT_FALSE(ran);
    auto machine = binder->StartFrom(Phase::Run);
    EXPECT_EQ(machine.get(), asMachine);
    EXPECT_EQ(machine->CurrentKey(), Phase::Run);
    EXPECT_TRUE(ran);
}

TEST(DelegateStateMachine, EnteringAnUnboundKeyChangesNothing) {
    Log log;
    auto binder =
        DelegateStateMachine<Phase>::Create()->Bind(Phase::Walk, [&](Transitor&, CompositeDisposable& c) {
            log.push_back("walk");
            c.Add(OnDispose([&] { log.push_back("walk disposed"); }));
        });
    EXPECT_EQ(InvalidOperationMessage([&] { binder->StartFrom(Phase::Run); }),
              "The state with key Run doesn't exist");
    EXPECT_TRUE(log.empty());

    // The failed start did not use up the binder, so it can still be started from a key that is
    // bound.
    auto machine = binder->StartFrom(Phase::Walk);
    // The key is looked up before anything changes. If the old state were disposed first, the log
    // would also hold "walk disposed" and the machine would be left without a live state.
    EXPECT_EQ(InvalidOperationMessage([&] { machine->EnterTo(Phase::Run); }),
              "The state with key Run doesn't exist");
    EXPECT_EQ(machine->CurrentKey(), Phase::Walk);
    EXPECT_EQ(log, Log{"walk"}) << "the current state's disposables stay alive";
}

TEST(DelegateStateMachine, LeavingAStateDisposesItsDisposablesBeforeTheNextRunsAndAfterTheKeyChanged) {
    Log log;
    Gantry::IStateMachine<Phase>* self = nullptr;
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle,
                              [&](Transitor& transitor, CompositeDisposable& c) {
                                  log.push_back("idle");
                                  c.Add(OnDispose([&] {
                                      log.push_back(std::string("idle disposed, current ") +
                                                    std::string(Phases::ToString(self->CurrentKey())));
                                  }));
                                  transitor.EnterTo(Phase::Walk);
                              })
                       ->Bind(Phase::Walk, [&](Transitor&, CompositeDisposable&) { log.push_back("walk"); });
    // This must be set before StartFrom, because Idle moves on to Walk while StartFrom is still
    // running, and its disposable reads self at that moment.
    self = dynamic_cast<Gantry::IStateMachine<Phase>*>(machine.get());
    auto started = machine->StartFrom(Phase::Idle);
    // The disposable already sees Walk as current although Walk has not run yet: the key changes
    // first, then the old composite is emptied, then the new state is entered.
    EXPECT_EQ(log, (Log{"idle", "idle disposed, current Walk", "walk"}));
    EXPECT_EQ(started->CurrentKey(), Phase::Walk);
}

TEST(DelegateStateMachine, ReenteringTheCurrentKeyIsAFullTransition) {
    Log log;
    int entries = 0;
    auto machine =
        DelegateStateMachine<Phase>::Create()
            ->Bind(Phase::Walk,
                   [&](Transitor&, CompositeDisposable& c) {
                       int entry = ++entries;
                       log.push_back("walk " + std::to_string(entry));
                       // The entry number is captured by value, since the local is gone by the
                       // time the disposable fires on the next transition.
                       c.Add(OnDispose([&, entry] { log.push_back("disposed " + std::to_string(entry)); }));
                   })
            ->StartFrom(Phase::Walk);
    machine->EnterTo(Phase::Walk);
    // Going from Walk to Walk is not skipped: the first entry's disposable fires before the second
    // entry runs.
    EXPECT_EQ(log, (Log{"walk 1", "disposed 1", "walk 2"}));
}

TEST(DelegateStateMachine, WhatAStateAddsAfterItsOwnEnterToBelongsToTheNextState) {
    Log log;
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle,
                              [&](Transitor& transitor, CompositeDisposable& c) {
                                  // EnterTo runs Walk to its end before it returns. The composite
                                  // was emptied on the way and is now Walk's, as all states of a
                                  // machine share one; the disposable added next therefore waits
                                  // for the move to Run.
                                  transitor.EnterTo(Phase::Walk);
                                  c.Add(OnDispose([&] { log.push_back("late idle disposable"); }));
                              })
                       ->Bind(Phase::Walk, [&](Transitor&, CompositeDisposable&) { log.push_back("walk"); })
                       ->Bind(Phase::Run, [&](Transitor&, CompositeDisposable&) { log.push_back("run"); })
                       ->StartFrom(Phase::Idle);
    EXPECT_EQ(log, Log{"walk"});
    machine->EnterTo(Phase::Run);
    EXPECT_EQ(log, (Log{"walk", "late idle disposable", "run"}));
}

TEST(DelegateStateMachine, ChainedEntriesInsideOneStartRunInOrder) {
    Log log;
    auto chainTo = [&](const char* name, std::optional<Phase> next) {
        // name and next are copied because the returned function runs after chainTo has returned.
        return [&log, name, next](Transitor& transitor, CompositeDisposable&) {
            log.push_back(std::string("enter ") + name);
            if (next) {
                transitor.EnterTo(*next);
            }
            log.push_back(std::string("leave ") + name);
        };
    };
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle, chainTo("idle", Phase::Walk))
                       ->Bind(Phase::Walk, chainTo("walk", Phase::Run))
                       ->Bind(Phase::Run, chainTo("run", std::nullopt))
                       ->StartFrom(Phase::Idle);
    // Transitions nest like ordinary calls instead of being queued: each EnterTo returns only
    // after the next state has finished, so the states are left in reverse order.
    EXPECT_EQ(log, (Log{"enter idle", "enter walk", "enter run", "leave run", "leave walk", "leave idle"}));
    EXPECT_EQ(machine->CurrentKey(), Phase::Run);
}

TEST(DelegateStateMachine, AStreamThatFiresAgainDoesNotRetriggerTheStateItLeft) {
    Engine::Subject<int> signal;
    Log log;
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle,
                              [&](Transitor& transitor, CompositeDisposable& c) {
                                  signal
                                      .Subscribe([&](int) {
                                          log.push_back("idle heard");
                                          // The callback uses the transitor long after the state
                                          // function has returned, so the transitor must live as
                                          // long as the machine. Entering Walk disposes this very
                                          // subscription while its signal is being delivered.
                                          transitor.EnterTo(Phase::Walk);
                                      })
                                      .AddTo(c);
                              })
                       ->Bind(Phase::Walk, [&](Transitor&, CompositeDisposable&) { log.push_back("walk"); })
                       ->StartFrom(Phase::Idle);
    signal.OnNext(1);
    // No one is listening any more, so the second signal adds neither "idle heard" nor another
    // "walk".
    signal.OnNext(2);
    EXPECT_EQ(log, (Log{"idle heard", "walk"}));
}

TEST(DelegateStateMachine, DisposingTheOuterMachineDisposesTheInnerStatesDisposables) {
    Log log;
    auto outer =
        DelegateStateMachine<Phase>::Create()
            ->Bind(Phase::Walk,
                   [&](Transitor&, CompositeDisposable& outerComposite) {
                       auto inner =
                           DelegateStateMachine<Phase>::Create()
                               ->Bind(Phase::Idle,
                                      [&](Transitor&, CompositeDisposable& innerComposite) {
                                          innerComposite.Add(OnDispose([&] { log.push_back("inner idle"); }));
                                      })
                               ->StartFrom(Phase::Idle);
                       // A machine is itself disposable, so the outer composite can own it. It
                       // also keeps the inner machine alive once the local pointer goes out of
                       // scope.
                       outerComposite.Add(inner);
                       outerComposite.Add(OnDispose([&] { log.push_back("outer walk"); }));
                   })
            ->StartFrom(Phase::Walk);
    outer->Dispose();
    // Disposables fire in the order they were added: the inner machine first, then the outer
    // state's own entry.
    EXPECT_EQ(log, (Log{"inner idle", "outer walk"}));
}

TEST(DelegateStateMachine, AfterDisposeEveryKeyIsUnknownAndTheCompositeDisposesAtOnce) {
    Log log;
    CompositeDisposable* composite = nullptr;
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle,
                              [&](Transitor&, CompositeDisposable& c) {
                                  composite = &c;
                                  c.Add(OnDispose([&] { log.push_back("idle"); }));
                              })
                       ->Bind(Phase::Walk, [](Transitor&, CompositeDisposable&) {})
                       ->StartFrom(Phase::Idle);
    machine->Dispose();
    EXPECT_EQ(log, Log{"idle"});
    for (Phase key : {Phase::Idle, Phase::Walk}) {
        // Both keys were bound, so the message shows that Dispose dropped the bindings and did not
        // merely end the current state.
        EXPECT_EQ(InvalidOperationMessage([&] { machine->EnterTo(key); }),
                  "The state with key " + std::string(Phases::ToString(key)) + " doesn't exist");
    }
    EXPECT_EQ(machine->CurrentKey(), Phase::Idle);

    // A composite that has been disposed takes no new entries into keeping but disposes them
    // immediately. The pointer is still valid because the machine, though disposed, has not been
    // destroyed.
    composite->Add(OnDispose([&] { log.push_back("late"); }));
    EXPECT_EQ(log, (Log{"idle", "late"}));
    // A second Dispose changes nothing: neither entry fires again.
    machine->Dispose();
    EXPECT_EQ(log, (Log{"idle", "late"}));
}

TEST(DelegateStateMachine, AFailingStateLeavesTheNewKeyCurrentAndKeepsWhatItAdded) {
    Log log;
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle,
                              [&](Transitor&, CompositeDisposable& c) {
                                  c.Add(OnDispose([&] { log.push_back("idle disposed"); }));
                              })
                       ->Bind(Phase::Walk,
                              [&](Transitor&, CompositeDisposable& c) {
                                  c.Add(OnDispose([&] { log.push_back("walk disposed"); }));
                                  // The throw comes after the Add, so Walk has something to
                                  // release even though it never finished.
                                  throw std::runtime_error("walk failed");
                              })
                       ->Bind(Phase::Run, [&](Transitor&, CompositeDisposable&) { log.push_back("run"); })
                       ->StartFrom(Phase::Idle);
    EXPECT_THROW(machine->EnterTo(Phase::Walk), std::runtime_error);
    EXPECT_EQ(machine->CurrentKey(), Phase::Walk);
    // A failed entry is not rolled back: Idle is gone and Walk stays current with its disposable
    // pending. That one fires only on the next transition, to Run.
    EXPECT_EQ(log, Log{"idle disposed"});
    machine->EnterTo(Phase::Run);
    EXPECT_EQ(log, (Log{"idle disposed", "walk disposed", "run"}));
}

TEST(DelegateStateMachine, AFailingDisposableStopsTheTransitionBeforeTheNewState) {
    Log log;
    auto machine = DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::Idle,
                              [&](Transitor&, CompositeDisposable& c) {
                                  c.Add(OnDispose([] { throw std::runtime_error("teardown failed"); }));
                              })
                       ->Bind(Phase::Walk, [&](Transitor&, CompositeDisposable&) { log.push_back("walk"); })
                       ->StartFrom(Phase::Idle);
    EXPECT_THROW(machine->EnterTo(Phase::Walk), std::runtime_error);
    // The key was switched before the disposables ran, so it names Walk even though the exception
    // kept Walk's function from being called.
    EXPECT_EQ(machine->CurrentKey(), Phase::Walk);
    EXPECT_TRUE(log.empty());
}

// The sanitizer build turns a use-after-free in these into a failure.
TEST(DelegateStateMachine, AStateMayEndItsOwnMachineWhileItRuns) {
    struct Owner {
        std::shared_ptr<Gantry::IStateMachine<Phase>> Machine;
    } owner;
    Log log;
    std::string captured = "a capture that outlives the small-buffer of std::function";
    owner.Machine = DelegateStateMachine<Phase>::Create()
                        ->Bind(Phase::Idle, [](Transitor&, CompositeDisposable&) {})
                        ->Bind(Phase::Walk,
                               [&, captured](Transitor& transitor, CompositeDisposable&) {
                                   owner.Machine->Dispose();
                                   // This drops the owner's reference in the middle of the call.
                                   // The machine and the running function must be kept alive by
                                   // the transition itself, or the captured string and the
                                   // transitor used below would be gone.
                                   owner.Machine.reset();
                                   log.push_back(captured);
                                   // The transitor can still be called, but the disposed machine
                                   // no longer knows any key, so it throws.
                                   EXPECT_THROW(transitor.EnterTo(Phase::Idle), InvalidOperationException);
                               })
                        ->StartFrom(Phase::Idle);
    owner.Machine->EnterTo(Phase::Walk);
    EXPECT_EQ(log, Log{captured});
    EXPECT_EQ(owner.Machine, nullptr);
}

TEST(DelegateStateMachine, AnInnerStateMayLeaveTheOuterStateThatOwnsItsMachine) {
    Log log;
    // A raw pointer on purpose: a shared one would keep the inner machine alive and the test would
    // no longer free it while it runs.
    Transitor* inner = nullptr;
    auto outer =
        DelegateStateMachine<Phase>::Create()
            ->Bind(Phase::Idle,
                   [&](Transitor& outerTransitor, CompositeDisposable& outerComposite) {
                       auto machine =
                           DelegateStateMachine<Phase>::Create()
                               ->Bind(Phase::Idle, [](Transitor&, CompositeDisposable&) {})
                               ->Bind(Phase::Run,
                                      [&, tag = std::string(64, 'x')](Transitor&, CompositeDisposable& c) {
                                          c.Add(OnDispose([&] { log.push_back("inner run disposed"); }));
                                          // Disposes and frees this inner machine while it is running.
                                          outerTransitor.EnterTo(Phase::Walk);
                                          // The text comes from a captured string of 64
                                          // characters, so reading it after the outer transition
                                          // touches the function's own heap storage.
                                          log.push_back("inner run continues with " + tag.substr(0, 1));
                                      })
                               ->StartFrom(Phase::Idle);
                       inner = machine.get();
                       // From here the outer composite holds the only lasting reference, so
                       // emptying it on the way to Walk releases the inner machine.
                       outerComposite.Add(machine);
                   })
            ->Bind(Phase::Walk, [&](Transitor&, CompositeDisposable&) { log.push_back("outer walk"); })
            ->StartFrom(Phase::Idle);
    inner->EnterTo(Phase::Run);
    EXPECT_EQ(outer->CurrentKey(), Phase::Walk);
    // The outer transition completes inside the inner state: its composite disposes the inner
    // machine, outer Walk runs, and only then does control return to the inner function for its
    // last line.
    EXPECT_EQ(log, (Log{"inner run disposed", "outer walk", "inner run continues with x"}));
}

}  // namespace
