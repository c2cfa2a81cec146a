/*
 * Gives the presentation tests a scene, a way to step time and effects that can be counted.
 * PresentationWorld owns the application, and whatever is built through it lives in that
 * application's scene; Bone and Soldier both rest on Create. Soldier holds plain pointers into the
 * scene, so its world must be declared before it and outlive every use of it.
 */
#pragma once
// A headless application with the frame loop, and small hand-built units for
// the presentation tests.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "presentation/InfantryPresenter.h"
#include "presentation/InfantryView.h"
#include "presentation/Weapon.h"

namespace PresentationTesting {

struct PresentationWorld {
    // The generator is shared by the whole process, so each new world restarts the same sequence
    // and a test does not depend on those run before it.
    PresentationWorld() { Engine::Random::Shared().Seed(7); }
    // This body runs before the application member is destroyed, so the objects go while the
    // application they live in still exists.
    ~PresentationWorld() { application.GetScene().Clear(); }

    Engine::Application application{std::make_unique<Engine::HeadlessPlatform>()};

    Engine::Scene& GetScene() { return application.GetScene(); }
    // Headless frames are 1/60 s.
    void Frames(int count) {
        // Frames(30) is half a second. Tests often run one frame more than a round figure, such as
        // 61, so that an event due at exactly 1.0 s is included.
        for (int i = 0; i < count; ++i) {
            application.RunFrame();
        }
    }

    Engine::GameObject& Create(const char* name, Engine::Transform* parent = nullptr,
                               const Engine::Vector3& localPosition = Engine::Vector3(0.0f)) {
        Engine::GameObject& object = GetScene().CreateGameObject(name, parent);
        // The position is relative to the parent: (4, 0, 0) under a parent at (10, 0, 0) ends up
        // at (14, 0, 0).
        object.GetTransform().SetLocalPosition(localPosition);
        return object;
    }

    // A kinematic 1 kg ball of radius 0.25, drawn with `material`.
    Engine::Rigidbody& Bone(const char* name, Engine::Transform& parent, const Engine::Vector3& localPosition,
                            const std::shared_ptr<Engine::Material>& material) {
        Engine::GameObject& bone = Create(name, &parent, localPosition);
        bone.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        bone.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Sphere(), material);
        Engine::Rigidbody& body = bone.AddComponent<Engine::Rigidbody>();
        // Physics leaves a kinematic body where its transform is put; the explosion tests check
        // that a blast clears this flag.
        body.SetKinematic(true);
        return body;
    }

    // A one-shot muzzle: every play adds exactly one long-lived particle, so
    // the particle count is the number of flashes.
    static Engine::ParticleEffect& CountingMuzzle(Engine::GameObject& object) {
        Engine::ParticleSettings settings;
        settings.BurstCount = 1;
        // 100 s outlasts any test here by far, so no particle expires and the count cannot fall
        // between flashes.
        settings.LifetimeMin = settings.LifetimeMax = 100.0f;
        settings.Duration = 0.0f;
        return object.AddComponent<Engine::ParticleEffect>(settings);
    }
};

// A soldier: presenter on the root, the model with its animator and view,
// three bones of the shared material and, optionally, a gun in the hand.
struct Soldier {
    Soldier(PresentationWorld& world, const std::shared_ptr<Engine::Material>& material, bool armed,
            const Engine::Vector3& position = Engine::Vector3(0.0f)) {
        root = &world.Create("Soldier");
        root->GetTransform().SetPosition(position);
        presenter = &root->AddComponent<Volley::InfantryPresenter>();
        Engine::GameObject& model = world.Create("Model", &root->GetTransform());
        animator = &model.AddComponent<Engine::Animator>();
        view = &model.AddComponent<Volley::InfantryView>();
        // The order matters to callers: bones[0] is the torso, which carries the gun and is the
        // bone whose fall is measured.
        bones.push_back(&world.Bone("Torso", model.GetTransform(), {0.0f, 1.2f, 0.0f}, material));
        bones.push_back(&world.Bone("Head", model.GetTransform(), {0.0f, 1.7f, 0.0f}, material));
        bones.push_back(&world.Bone("Leg", model.GetTransform(), {0.0f, 0.5f, 0.0f}, material));
        if (armed) {
            Engine::GameObject& gun = world.Create("Gun", &bones[0]->GetTransform());
            weapon = &gun.AddComponent<Volley::Weapon>();
            // With 0.5 s between flashes, 61 frames give three: at 0, 0.5 s and 1.0 s.
            weapon->SetShootInterval(0.5f);
            muzzle = &PresentationWorld::CountingMuzzle(world.Create("Muzzle", &gun.GetTransform()));
            weapon->SetMuzzle(muzzle);
        }
    }

    // The scene owns all of these. The weapon and muzzle stay null for an unarmed soldier.
    Engine::GameObject* root = nullptr;
    Volley::InfantryPresenter* presenter = nullptr;
    Engine::Animator* animator = nullptr;
    Volley::InfantryView* view = nullptr;
    std::vector<Engine::Rigidbody*> bones;
    Volley::Weapon* weapon = nullptr;
    Engine::ParticleEffect* muzzle = nullptr;
};

}  // namespace PresentationTesting
