/*
 * Builds a running explosion setup that a test can place props in, step frame by frame and
 * inspect. The members are wired by declaration order: the application comes first, then the
 * particle settings and the template that reads them, then the configs, and last the impact and
 * presenter services that the explosion service joins. Tests reach the service directly or through
 * the container, advance time with Run and read the spawned effects back out of the scene.
 */
#pragma once
// The real frame loop with the three explosion services wired as the
// composition root wires them, an effect template with one particle effect,
// and helpers for props and for an interactable that records its blasts.
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "explosions/ExplosionVFX.h"
#include "explosions/IExplodeInteractable.h"

namespace ExplosionTesting {

inline constexpr float Frame = Engine::HeadlessPlatform::FrameDelta;
// Effect scale per metre of radius in the test template.
inline constexpr float RadiusScaler = 0.5f;

// Keeps its own copy of each blast in call order, so a test can check both how many arrived and
// what they carried.
class RecordingInteractable final : public Engine::Component, public Volley::IExplodeInteractable {
public:
    void Explode(Volley::ExplosionData data) override { Calls.push_back(data); }
    std::vector<Volley::ExplosionData> Calls;
};

struct ExplosionWorld {
    // The body runs after the members are built. The particle values set here still reach the
    // effects, because the template reads them when it is instantiated, not when it is
    // constructed. The shared random generator is global, so each world reseeds it to start from
    // the same sequence.
    explicit ExplosionWorld(uint32_t layerMask = Engine::PhysicsWorld::AllLayers) : impactConfig(layerMask) {
        Engine::Random::Shared().Seed(7);
        particles.BurstCount = 4;
        particles.StartSize = 1.0f;
        particles.EndSize = 2.0f;
        particles.LifetimeMin = particles.LifetimeMax = 10.0f;
        services.BindInstance<Volley::ExplosionService>(service);
    }
    // Empties the scene while the services and the template still exist. They are declared after
    // the application and so are destroyed before it; objects left in the scene would outlive
    // them.
    ~ExplosionWorld() { app.GetScene().Clear(); }

    Engine::Scene& GetScene() { return app.GetScene(); }
    void Run(float seconds) {
        // Rounds up to whole frames: one and a half frames run two, zero runs none. The small
        // margin keeps the rounding error of the summed time from adding a frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) {
            app.RunFrame();
        }
    }

    // A 1 kg ball of radius 0.5 at `position`, optionally with a body.
    Engine::GameObject& Ball(const char* name, const Engine::Vector3& position, bool body = true,
                             Engine::Transform* parent = nullptr) {
        Engine::GameObject& object = GetScene().CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        if (body) {
            object.AddComponent<Engine::Rigidbody>();
        }
        return object;
    }

    // Searches the scene anew on each call. The pointers do not own the effects and are good only
    // as long as those objects live.
    std::vector<Volley::ExplosionVFX*> Effects() {
        std::vector<Volley::ExplosionVFX*> effects;
        GetScene().FindComponents(effects);
        return effects;
    }

    // Must stay above the services, whose initializers ask it for the physics world and the scene.
    Engine::Application app{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::ParticleSettings particles;
    // The lambda captures this world's address, so a world must stay where it was built.
    Engine::FunctionTemplate vfx{
        "Explosion", [this](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
            Engine::GameObject& root = scene.CreateGameObject("Explosion", parent);
            root.AddComponent<Volley::ExplosionVFX>().SetRadiusScaler(RadiusScaler);
            root.AddComponent<Engine::ParticleEffect>(particles);
            return root;
        }};
    Volley::ExplosionImpactServiceConfig impactConfig;
    Volley::ExplosionPresenterServiceConfig presenterConfig{&vfx};
    Volley::ExplosionImpactService impact{impactConfig, app.Physics()};
    Volley::ExplosionPresenterService presenter{presenterConfig, app.GetScene()};
    Volley::ExplosionService service{impact, presenter};
    Engine::Container services;
};

}  // namespace ExplosionTesting
