/*
 * Checks how tweens end when they are tied to disposables, and that a config asset can be resolved
 * from a container. The tween tests start a tween from a TweenWorld, advance its manager by hand,
 * dispose the tween directly or through a composite, and then read the value and the number of
 * completions. The last test stands apart and needs no tween.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/ConfigAsset.h"
#include "framework/ConfigAssetsInstaller.h"
#include "framework/DelegateStateMachine.h"
#include "framework/TweenLifetimeExtensions.h"

using namespace Engine;
namespace TweenLifetime = Gantry::TweenLifetimeExtensions;

namespace {

// The manager is declared before the owner, which is built from it. The tween's callbacks capture
// this, so a world must stay in place while its tween runs.
struct TweenWorld {
    TweenManager manager;
    Engine::Lifetime owner{manager};
    float value = 0.0f;
    int completed = 0;

    // Linear from 0 to 10 in one second, so the value is ten times the seconds elapsed.
    Tween Start() {
        return Tweens::To(
                   owner, [this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completed; });
    }
    void Seconds(float s) { manager.Update(s, s); }
};

enum class Phase { A, B };

std::string_view ToString(Phase phase) {
    return phase == Phase::A ? "A" : "B";
}

}  // namespace

TEST(TweenDisposable, KillsWhereItStandsOrCompletesOnce) {
    struct Case {
        bool complete;
        float value;
        int completed;
    };
    // Disposing after half a second leaves the value at 5 with no completion, or, when asked to
    // complete, moves it to 10 and counts one.
    for (const Case& c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        TweenWorld world;
        Tween tween = world.Start();
        world.Seconds(0.0f);
        world.Seconds(0.5f);
        auto disposable = TweenLifetime::ToDisposable(tween, c.complete);
        disposable->Dispose();
        disposable->Dispose();  // harmless: the tween engine is asked once
        // A tween still alive would move on during this second and change the value or the count.
        world.Seconds(1.0f);
        EXPECT_FLOAT_EQ(world.value, c.value) << c.complete;
        EXPECT_EQ(world.completed, c.completed) << c.complete;
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST(TweenDisposable, TweenInAStateCompositeDiesWithAnyTransitionEvenToItself) {
    TweenWorld world;
    int entries = 0;
    auto machine = Gantry::DelegateStateMachine<Phase>::Create()
                       ->Bind(Phase::A,
                              [&](Gantry::IStateMachineTransitor<Phase>&, CompositeDisposable& composite) {
                                  ++entries;
                                  TweenLifetime::AddTo(world.Start(), composite);
                              })
                       ->StartFrom(Phase::A);
    world.Seconds(0.0f);
    world.Seconds(0.3f);
    // Entering A from A still ends the old state's composite, which kills the first tween at 0.3
    // s, then runs the binding again and starts a second tween.
    machine->EnterTo(Phase::A);
    EXPECT_NEAR(world.value, 3.0f, 1e-4f);  // the first tween stopped where it stood
    world.Seconds(0.0f);
    world.Seconds(2.0f);
    EXPECT_EQ(world.completed, 1);  // only the second one finished
    EXPECT_EQ(entries, 2);
}

TEST(TweenDisposable, AddedToADisposedCompositeIsKilledAtOnce) {
    TweenWorld world;
    CompositeDisposable composite;
    // The composite is disposed before the tween is added, so no later Dispose will come to end
    // it.
    composite.Dispose();
    Tween tween = world.Start();
    TweenLifetime::AddTo(tween, composite);
    EXPECT_FALSE(tween.IsActive());
}

namespace {

class IExplosionTuning {
public:
    virtual ~IExplosionTuning() = default;
    virtual float Radius() const = 0;
};

class ExplosionTuning final : public Gantry::ConfigAsset<ExplosionTuning, IExplosionTuning> {
public:
    float Radius() const override { return 4.0f; }
};

}  // namespace

TEST(ConfigAssetsInstaller, AssetIsReachableByItsClassAndItsInterface) {
    ExplosionTuning asset;
    Gantry::ConfigAssetsInstaller installer({&asset});
    Container container;
    installer.InstallBindings(container);
    // Comparing addresses shows that the container hands out this very asset and not a copy.
    EXPECT_EQ(&container.Resolve<ExplosionTuning>(), &asset);
    EXPECT_EQ(container.Resolve<IExplosionTuning>().Radius(), 4.0f);
}
