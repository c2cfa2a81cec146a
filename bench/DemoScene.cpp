/*
 * Fills a scene with a ground plane, five houses and eight pairs of crate and ball under one root
 * object, then adds a sun and a camera and moves that camera to a viewpoint of its own. Ground and
 * walls get colliders alone, while crates and balls also get rigidbodies, so physics moves only
 * these. The sun and camera can also be built by themselves, with or without a parent.
 */
#include "DemoScene.h"

#include <memory>

#include "DemoCameraDrag.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace Volley {
namespace {

using Engine::Color;
using Engine::Vector3;

std::shared_ptr<Engine::Material> Flat(const char* name, Color color) {
    auto material = std::make_shared<Engine::Material>(name);
    material->SetColor(Engine::Material::BaseColorId, color);
    return material;
}

// Position and scale are relative to the parent, and the object is returned so that callers can
// add colliders and bodies to it. Callers pass one material object for all parts of a kind instead
// of making one for each.
Engine::GameObject& Part(Engine::Scene& scene, const char* name,
                         const std::shared_ptr<const Engine::Mesh>& mesh,
                         const std::shared_ptr<Engine::Material>& material, Vector3 position, Vector3 scale,
                         Engine::Transform* parent = nullptr) {
    auto& object = scene.CreateGameObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<Engine::MeshRenderer>(mesh, material);
    return object;
}

}  // namespace

void BuildDemoScene(Engine::Scene& scene) {
    auto grass = Flat("Grass", Color(0.42f, 0.62f, 0.30f));
    auto wall = Flat("Wall", Color(0.85f, 0.78f, 0.62f));
    auto roof = Flat("Roof", Color(0.66f, 0.25f, 0.20f));
    auto crate = Flat("Crate", Color(0.72f, 0.52f, 0.28f));
    auto steel = Flat("Steel", Color(0.45f, 0.50f, 0.55f));

    auto& root = scene.CreateGameObject("Demo");
    Engine::Transform* parent = &root.GetTransform();
    auto& ground = Part(scene, "Ground", Engine::Mesh::Plane(), grass, {0, 0, 60}, {200, 1, 200}, parent);
    ground.AddComponent<Engine::BoxCollider>().SetSize({1.0f, 0.02f, 1.0f});

    const Vector3 houses[] = {{-10, 0, 25}, {8, 0, 32}, {-4, 0, 45}, {14, 0, 50}, {-16, 0, 55}};
    for (const Vector3& at : houses) {
        auto& house = scene.CreateGameObject("House", parent);
        house.GetTransform().SetLocalPosition(at);
        Part(scene, "Walls", Engine::Mesh::Box(), wall, {0, 2, 0}, {6, 4, 5}, &house.GetTransform())
            .AddComponent<Engine::BoxCollider>();
        auto& top = Part(scene, "Roof", Engine::Mesh::Box(), roof, {0, 4.0f, 0}, {3.6f, 3.6f, 5.2f},
                         &house.GetTransform());
        // Turned 45 degrees about z, the square 3.6 section stands on its edge, so with a unit box
        // its upper corner is about 2.5 above the centre and forms the ridge.
        top.GetTransform().SetLocalRotation(Engine::Math::Euler(0, 0, 45));
    }
    for (int i = 0; i < 8; ++i) {
        // Crates are 1.8 apart in x, more than their width of 1, and i % 3 staggers height and
        // depth: i = 4 gives x 1.2, y 3, z 17.
        float x = -6.0f + static_cast<float>(i) * 1.8f;
        // Dropped from a height: they tumble and settle on the ground.
        auto& box =
            Part(scene, "Crate", Engine::Mesh::Box(), crate,
                 {x, 2.0f + static_cast<float>(i % 3), 16.0f + static_cast<float>(i % 3)}, {1, 1, 1}, parent);
        // The first angle grows from 0 to 70 degrees along the row, so no two crates start alike.
        box.GetTransform().SetLocalRotation(Engine::Math::Euler(10.0f * static_cast<float>(i), 20.0f, 5.0f));
        box.AddComponent<Engine::BoxCollider>();
        box.AddComponent<Engine::Rigidbody>().SetMass(5.0f);
        auto& ball = Part(scene, "Ball", Engine::Mesh::Sphere(), steel, {x + 0.7f, 4.0f, 19.0f},
                          {0.8f, 0.8f, 0.8f}, parent);
        ball.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        ball.AddComponent<Engine::Rigidbody>().SetMass(2.0f);
    }

    BuildViewCamera(scene, parent);
    // The path is spelled from the names of the root and the camera object, so renaming either
    // means changing it here. This must follow BuildViewCamera, which creates the camera and sets
    // the start view replaced below.
    Engine::Transform& eye = scene.Find("Demo/Camera")->GetTransform();
    eye.SetPosition({0, 12, 0});
    eye.SetRotation(Engine::Math::Euler(30, 0, 0));
}

void BuildViewCamera(Engine::Scene& scene, Engine::Transform* parent) {
    auto& sun = scene.CreateGameObject("Sun", parent);
    sun.GetTransform().SetRotation(Engine::Math::Euler(50, -30, 0));
    sun.AddComponent<Engine::DirectionalLight>();

    auto& eye = scene.CreateGameObject("Camera", parent);
    eye.GetTransform().SetPosition({0, 22, -38});
    eye.GetTransform().SetRotation(Engine::Math::Euler(30, 0, 0));
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetFarClip(200.0f);
    camera.SetClearColor(Color(0.62f, 0.78f, 0.92f));
    camera.SetMainTag(true);
    // Drags turn the camera only once Inject has run on this component and subscribed it to
    // touches.
    eye.AddComponent<DemoCameraDrag>();
}

}  // namespace Volley
