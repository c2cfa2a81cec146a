/*
 * Checks what subscribers receive, in which order, and when they stop receiving it. Values are
 * pushed into subjects and properties, pass through operators where a test uses them, and end up
 * in local lists that are compared at the end. The callbacks capture those locals by reference, so
 * the locals are declared before the subscriptions that use them. Several tests dispose or
 * subscribe from inside a callback, while the source is still emitting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/BehaviourSubject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

using namespace Engine;

// Subscribing hands over 3, setting 3 again is dropped, 4 passes, the second 4 is dropped and the
// forced 4 passes, which leaves 3, 4, 4.
TEST(ReactiveProperty, HandsCurrentValueThenOnlyChanges) {
    ReactiveProperty<int> property(3);
    std::vector<int> seen;
    auto subscription = property.Subscribe([&](const int& v) { seen.push_back(v); });
    property.SetValue(3);
    property.SetValue(4);
    property.SetValue(4);
    property.SetValueAndForceNotify(4);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 4}));
}

// An equal value is not filtered here: the first 2 is the replay on subscribing, the other is the
// repeated OnNext.
TEST(BehaviourSubject, PublishesEveryValueAndReplaysLast) {
    BehaviourSubject<int> subject(1);
    subject.OnNext(2);
    std::vector<int> seen;
    auto subscription = subject.Subscribe([&](const int& v) { seen.push_back(v); });
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

TEST(Subject, CallsSubscribersInSubscriptionOrder) {
    Subject<int> subject;
    std::string order;
    auto a = subject.Subscribe([&](const int&) { order += "a"; });
    auto b = subject.Subscribe([&](const int&) { order += "b"; });
    auto c = subject.Subscribe([&](const int&) { order += "c"; });
    subject.OnNext(0);
    EXPECT_EQ(order, "abc");
}

TEST(Subject, DisposalDuringEmissionIsImmediate) {
    Subject<int> subject;
    std::vector<std::string> calls;
    // Declared ahead of the first subscriber, whose callback captures it by reference before it is
    // filled in.
    Subscription second;
    auto first = subject.Subscribe([&](const int&) {
        calls.push_back("first");
        // The second emission calls this again on a subscription that has already ended, which
        // must do no harm.
        second.Dispose();
    });
    second = subject.Subscribe([&](const int&) { calls.push_back("second"); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Subject, SubscriptionMadeDuringEmissionStartsWithTheNextOne) {
    Subject<int> subject;
    std::vector<int> late;
    Subscription lateSubscription;
    auto first = subject.Subscribe([&](const int&) {
        // Without this check the second emission would add another late subscriber.
        if (lateSubscription.IsEmpty()) {
            lateSubscription = subject.Subscribe([&](const int& v) { late.push_back(v); });
        }
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Subject, SubscriberMayDisposeItselfAndKeepItsCapturesAlive) {
    Subject<int> subject;
    Subscription self;
    auto text = std::make_shared<std::string>("alive");
    std::string seen;
    self = subject.Subscribe([&, text](const int&) {
        self.Dispose();
        seen = *text;  // captures must survive our own disposal
    });
    // From here on the callback's own copy is the last owner of the string, so freeing the
    // callback during Dispose would leave it reading a dead object.
    text.reset();
    subject.OnNext(1);
    EXPECT_EQ(seen, "alive");
}

TEST(Subject, SubscriptionOutlivingItsSourceIsSafeToDispose) {
    Subscription subscription;
    {
        Subject<int> subject;
        subscription = subject.Subscribe([](const int&) {});
    }
    // The subject died at the end of the block, so this disposal has no source left to unsubscribe
    // from. Getting past it is the whole check.
    subscription.Dispose();
    SUCCEED();
}

TEST(Operators, WhereSelectPairwiseFirst) {
    Subject<int> subject;
    std::vector<int> filtered;
    std::vector<std::string> mapped;
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> first;
    bool firstCompleted = false;
    auto a = subject.Where([](const int& v) { return v % 2 == 0; }).Subscribe([&](const int& v) {
        filtered.push_back(v);
    });
    auto b =
        subject.Select([](const int& v) { return std::to_string(v); }).Subscribe([&](const std::string& v) {
            mapped.push_back(v);
        });
    // The value 1 has no predecessor and yields no pair, so four values give three pairs.
    auto c = subject.Pairwise().Subscribe([&](const std::pair<int, int>& p) { pairs.push_back(p); });
    auto d =
        subject.First().Subscribe([&](const int& v) { first.push_back(v); }, [&] { firstCompleted = true; });
    for (int v : {1, 2, 3, 4}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(filtered, (std::vector<int>{2, 4}));
    EXPECT_EQ(mapped, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(first, (std::vector<int>{1}));
    EXPECT_TRUE(firstCompleted);
}

TEST(Operators, FirstOfPropertyTakesCurrentValueAndEnds) {
    ReactiveProperty<bool> property(true);
    int calls = 0;
    // The current value true passes the filter while subscribing, so calls is 1 before any
    // SetValue. The later true finds First already ended.
    auto subscription =
        property.Where([](const bool& v) { return v; }).First().Subscribe([&](const bool&) { ++calls; });
    property.SetValue(false);
    property.SetValue(true);
    EXPECT_EQ(calls, 1);
}

TEST(Operators, MergeDeliversBothInArrivalOrderAndDisposesBoth) {
    Subject<int> a;
    Subject<int> b;
    std::vector<int> seen;
    auto subscription = Merge(a, b).Subscribe([&](const int& v) { seen.push_back(v); });
    a.OnNext(1);
    b.OnNext(2);
    a.OnNext(3);
    // Ending the merged subscription has to release both sources, hence the two HasObservers
    // checks besides the missing 4.
    subscription.Dispose();
    b.OnNext(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(b.HasObservers());
}

// Logs every Dispose call, so an entry disposed twice would show up as a repeated name.
class Probe final : public IDisposable {
public:
    Probe(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Dispose() override { _log.push_back(_name); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

TEST(CompositeDisposable, ClearDisposesInInsertionOrderAndStaysUsable) {
    std::vector<std::string> log;
    CompositeDisposable composite;
    composite.Add(std::make_shared<Probe>(log, "a"));
    composite.Add(std::make_shared<Probe>(log, "b"));
    composite.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    composite.Add(std::make_shared<Probe>(log, "c"));
    EXPECT_EQ(log.size(), 2u);
    composite.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // Once the composite itself is disposed, an added entry is disposed at once and not kept, so
    // the count stays 0. Clear, in contrast, leaves it ready to collect "c".
    composite.Add(std::make_shared<Probe>(log, "late"));
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(composite.Count(), 0u);
}

TEST(CompositeDisposable, SubscriptionAddedToCompositeEndsWithIt) {
    Subject<int> subject;
    CompositeDisposable composite;
    int calls = 0;
    // The composite takes over the subscription here, so Clear ends it and the value 2 is not
    // counted.
    subject.Subscribe([&](const int&) { ++calls; }).AddTo(composite);
    subject.OnNext(1);
    composite.Clear();
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
}
