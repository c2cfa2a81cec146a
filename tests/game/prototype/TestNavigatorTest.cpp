/*
 * Presses keys on a headless application and checks that the navigator changes the time scale or
 * sets off an explosion. Presses are queued on the platform, turned into input events when the
 * next frame polls, and seen by the navigator within that frame. The explosion goes through the
 * real services and physics to a target that records what it receives. NavigatorWorld wires all
 * this up, and its members are declared in the order they depend on each other.
 */
#include "prototype/TestNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/IPlatform.h"
#include "engine/di/Container.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "explosions/IExplodeInteractable.h"

using namespace Engine;
using namespace Volley;

namespace {

// Headless frames whose keys the test presses, several in one frame if it
// likes; each key is let go on the next frame.
class KeysPlatform final : public IPlatform {
public:
    void Press(std::vector<KeyCode> keys) { _pending = std::move(keys); }

    void PollEvents(Application& application) override {
        // Releases come before new presses, so a key asked for in two frames running gives an up
        // and then a down, and counts as a fresh press each time.
        for (KeyCode key : _held) {
            application.GetInput().ApplyEvent(InputEvent::Keyboard(InputEvent::Kind::KeyUp, key));
        }
        for (KeyCode key : _pending) {
            application.GetInput().ApplyEvent(InputEvent::Keyboard(InputEvent::Kind::KeyDown, key));
        }
        _held = std::move(_pending);
        // A moved-from vector is valid but its contents are not specified. Clearing it makes sure
        // that no key is pressed again on the next poll.
        _pending.clear();
    }
    float NextFrameDelta() override { return 1.0f / 60.0f; }
    bool IsHeadless() const override { return true; }
    Vector2 ScreenSize() const override { return {720.0f, 1280.0f}; }
    void EndFrame(Application&) override {}

private:
    std::vector<KeyCode> _pending;
    std::vector<KeyCode> _held;
};

class Target final : public Component, public IExplodeInteractable {
public:
    // Keeps each call, so a test can check both how often it was hit and with what data.
    void Explode(ExplosionData data) override { Calls.push_back(data); }
    std::vector<ExplosionData> Calls;
};

struct NavigatorWorld {
    // The service is bound before Inject asks the container for it, and the first frame runs with
    // no keys, so the navigator is already running when a test presses one.
    NavigatorWorld() {
        services.BindInstance<ExplosionService>(service);
        navigator = &app->GetScene().CreateGameObject("Navigator").AddComponent<TestNavigator>();
        navigator->SetTimeScale(0.25f);
        navigator->SetExplosionData({{0.0f, 0.0f, 0.0f}, 3.0f, 1.0f, 0.0f});
        navigator->Inject(services);
        app->RunFrame();
    }
    // The body of a destructor runs before the members go, so the navigator and all other objects
    // leave the scene while the services they may use still exist.
    ~NavigatorWorld() { app->GetScene().Clear(); }

    void Frame(std::vector<KeyCode> pressed) {
        keys->Press(std::move(pressed));
        app->RunFrame();
    }

    // Must stay above app, whose initialiser writes to it. Declared below, its own nullptr would
    // be assigned afterwards and wipe the pointer. The application owns the platform, so the
    // pointer is good as long as app lives.
    KeysPlatform* keys = nullptr;
    std::unique_ptr<Application> app = [this] {
        auto owned = std::make_unique<KeysPlatform>();
        keys = owned.get();
        return std::make_unique<Application>(std::move(owned));
    }();
    // The presenter's config keeps the address of this template, so it is declared first and
    // outlives it. It makes an empty object, since these tests look at the impact and not at
    // effects.
    FunctionTemplate vfx{"Nothing", [](Scene& scene, Transform* parent) -> GameObject& {
                             return scene.CreateGameObject("Nothing", parent);
                         }};
    ExplosionImpactServiceConfig impactConfig;
    ExplosionPresenterServiceConfig presenterConfig{&vfx};
    ExplosionImpactService impact{impactConfig, app->Physics()};
    ExplosionPresenterService presenter{presenterConfig, app->GetScene()};
    ExplosionService service{impact, presenter};
    Container services;
    TestNavigator* navigator = nullptr;
};

TEST(TestNavigator, AAndDSetTheTimeScaleAndDWinsInTheSameFrame) {
    NavigatorWorld world;
    Time& time = world.app->GetTime();
    world.Frame({KeyCode::A});
    EXPECT_EQ(time.TimeScale(), 0.25f);
    world.Frame({KeyCode::D});
    EXPECT_EQ(time.TimeScale(), 1.0f);
    // D is sent before A, so if the last event decided, the scale would end at 0.25. It stays at 1
    // because D has priority whatever the order.
    world.Frame({KeyCode::D, KeyCode::A});
    EXPECT_EQ(time.TimeScale(), 1.0f);
}

TEST(TestNavigator, ESetsOffTheAuthoredExplosionAtTheMarker) {
    NavigatorWorld world;
    world.Frame({KeyCode::E});  // no marker yet: nothing
    GameObject& marker = world.app->GetScene().CreateGameObject("Marker");
    marker.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    world.navigator->SetExplosionPoint(&marker.GetTransform());
    GameObject& object = world.app->GetScene().CreateGameObject("Target");
    // One metre from the marker, and eleven from the origin where the authored data is centred, so
    // a hit shows that the marker's position was used.
    object.GetTransform().SetPosition({11.0f, 0.0f, 0.0f});
    object.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& target = object.AddComponent<Target>();
    // A frame without keys lets go of the earlier E and shows that setting a marker does not by
    // itself cause an explosion.
    world.Frame({});
    EXPECT_TRUE(target.Calls.empty());
    world.Frame({KeyCode::E});
    ASSERT_EQ(target.Calls.size(), 1u);
    // The centre is the marker's (10, 0, 0) in place of the authored origin; the other three
    // values arrive unchanged.
    EXPECT_EQ(target.Calls[0], (ExplosionData{{10.0f, 0.0f, 0.0f}, 3.0f, 1.0f, 0.0f}));
}

}  // namespace
