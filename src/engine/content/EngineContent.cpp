#include "engine/content/EngineContent.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/content/UiContent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace Engine {

namespace {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad };

const EnumNames<PrimitiveMesh> PrimitiveMeshNames{{"box", PrimitiveMesh::Box},
                                                  {"sphere", PrimitiveMesh::Sphere},
                                                  {"cylinder", PrimitiveMesh::Cylinder},
                                                  {"capsule", PrimitiveMesh::Capsule},
                                                  {"plane", PrimitiveMesh::Plane},
                                                  {"quad", PrimitiveMesh::Quad}};

const EnumNames<CapsuleCollider::Axis> AxisNames{
    {"x", CapsuleCollider::Axis::X}, {"y", CapsuleCollider::Axis::Y}, {"z", CapsuleCollider::Axis::Z}};

const EnumNames<ParticleSettings::Blend> BlendNames{{"additive", ParticleSettings::Blend::Additive},
                                                    {"alpha", ParticleSettings::Blend::Alpha}};

const std::shared_ptr<const Mesh>& MeshOf(PrimitiveMesh primitive) {
    switch (primitive) {
        case PrimitiveMesh::Sphere: return Mesh::Sphere();
        case PrimitiveMesh::Cylinder: return Mesh::Cylinder();
        case PrimitiveMesh::Capsule: return Mesh::Capsule();
        case PrimitiveMesh::Plane: return Mesh::Plane();
        case PrimitiveMesh::Quad: return Mesh::Quad();
        case PrimitiveMesh::Box: break;
    }
    return Mesh::Box();
}

// Content materials, one per name and colours, shared by every renderer that
// names them for the rest of the run (a handful per game).
struct MaterialKey {
    std::string Name;
    Color Base;
    Color Emission;

    bool operator<(const MaterialKey& other) const {
        auto tie = [](const MaterialKey& k) {
            return std::tie(k.Name, k.Base.R, k.Base.G, k.Base.B, k.Base.A, k.Emission.R, k.Emission.G,
                            k.Emission.B, k.Emission.A);
        };
        return tie(*this) < tie(other);
    }
};

const std::shared_ptr<Material>& SharedMaterial(const MaterialKey& key) {
    static std::map<MaterialKey, std::shared_ptr<Material>> library;
    std::shared_ptr<Material>& material = library[key];
    if (!material) {
        material = std::make_shared<Material>(key.Name);
        material->SetColor(Material::BaseColorId, key.Base);
        material->SetColor(Material::EmissionId, key.Emission);
    }
    return material;
}

// Each material field swaps the renderer to the library material that differs
// from its current one in that field, so the fields may come in any order.
template <class Change>
void ChangeMaterial(MeshRenderer& renderer, Change change) {
    const Material& current = *renderer.SharedMaterial();
    MaterialKey key{current.Name(), current.BaseColor(), current.Emission()};
    change(key);
    renderer.SetSharedMaterial(SharedMaterial(key));
}

void RegisterRenderer(ComponentRegistry& components) {
    components.Register<MeshRenderer>("MeshRenderer")
        .Field<PrimitiveMesh>(
            "mesh", [](MeshRenderer& r, PrimitiveMesh m) { r.SetMesh(MeshOf(m)); }, PrimitiveMeshNames)
        .Field<std::string>("material",
                            [](MeshRenderer& r, std::string name) {
                                ChangeMaterial(r, [&](MaterialKey& k) { k.Name = std::move(name); });
                            })
        .Field<Vector4>("colour",
                        [](MeshRenderer& r, Vector4 c) {
                            ChangeMaterial(r, [&](MaterialKey& k) { k.Base = Color::FromVector(c); });
                        })
        .Field<Vector4>("emission", [](MeshRenderer& r, Vector4 c) {
            ChangeMaterial(r, [&](MaterialKey& k) { k.Emission = Color::FromVector(c); });
        });
}

// A particle setting written through a copy of the effect's settings.
template <class V>
auto Setting(V ParticleSettings::*member) {
    return [member](ParticleEffect& effect, V value) {
        ParticleSettings settings = effect.Settings();
        settings.*member = value;
        effect.SetSettings(settings);
    };
}

template <class V>
auto Range(V ParticleSettings::*min, V ParticleSettings::*max) {
    return [min, max](ParticleEffect& effect, Vector2 range) {
        ParticleSettings settings = effect.Settings();
        settings.*min = range.x;
        settings.*max = range.y;
        effect.SetSettings(settings);
    };
}

template <bool Start>
void SetLifeColour(ParticleEffect& effect, Vector4 colour) {
    ParticleSettings settings = effect.Settings();
    const Color start = Start ? Color::FromVector(colour) : settings.ColorOverLife.Evaluate(0.0f);
    const Color end = Start ? settings.ColorOverLife.Evaluate(1.0f) : Color::FromVector(colour);
    settings.ColorOverLife = ColorGradient(start, end);
    effect.SetSettings(settings);
}

void RegisterParticles(ComponentRegistry& components) {
    components.Register<ParticleEffect>("ParticleEffect")
        .Field<int>("burstCount", Setting(&ParticleSettings::BurstCount))
        .Field<float>("emissionRate", Setting(&ParticleSettings::EmissionRate))
        .Field<float>("duration", Setting(&ParticleSettings::Duration))
        .Field<bool>("looping", Setting(&ParticleSettings::Looping))
        .Field<int>("maxParticles", Setting(&ParticleSettings::MaxParticles))
        .Field<Vector2>("lifetime", Range(&ParticleSettings::LifetimeMin, &ParticleSettings::LifetimeMax))
        .Field<Vector2>("speed", Range(&ParticleSettings::SpeedMin, &ParticleSettings::SpeedMax))
        .Field<float>("spreadAngle", Setting(&ParticleSettings::SpreadAngle))
        .Field<float>("radius", Setting(&ParticleSettings::Radius))
        .Field<float>("startSize", Setting(&ParticleSettings::StartSize))
        .Field<float>("endSize", Setting(&ParticleSettings::EndSize))
        .Field<Vector4>("startColour", &SetLifeColour<true>)
        .Field<Vector4>("endColour", &SetLifeColour<false>)
        .Field<float>("gravity", Setting(&ParticleSettings::Gravity))
        .Field<float>("drag", Setting(&ParticleSettings::Drag))
        .Field<ParticleSettings::Blend>("blend", Setting(&ParticleSettings::BlendMode), BlendNames)
        .Field<bool>("playOnAwake", Setting(&ParticleSettings::PlayOnAwake))
        .Field<int>("seed", [](ParticleEffect& effect, int seed) {
            Setting(&ParticleSettings::Seed)(effect, static_cast<uint32_t>(seed));
        });
}

void RegisterPhysics(ComponentRegistry& components) {
    components.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::SetMass)
        .Field("kinematic", &Rigidbody::SetKinematic)
        .Field<float>("linearDamping",
                      [](Rigidbody& body, float damping) { body.SetDamping(damping, body.AngularDamping()); })
        .Field<float>("angularDamping",
                      [](Rigidbody& body, float damping) { body.SetDamping(body.LinearDamping(), damping); });
    components.Register<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::SetSize)
        .Field("center", &Collider::SetCenter)
        .Field("trigger", &Collider::SetTrigger);
    components.Register<SphereCollider>("SphereCollider")
        .Field("radius", &SphereCollider::SetRadius)
        .Field("center", &Collider::SetCenter)
        .Field("trigger", &Collider::SetTrigger);
    components.Register<CapsuleCollider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::SetRadius)
        .Field("height", &CapsuleCollider::SetHeight)
        .Field("direction", &CapsuleCollider::SetDirection, AxisNames)
        .Field("center", &Collider::SetCenter)
        .Field("trigger", &Collider::SetTrigger);
}

void RegisterNavigation(ComponentRegistry& components) {
    components.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::SetSpeed)
        .Field("acceleration", &NavMeshAgent::SetAcceleration)
        .Field("angularSpeed", &NavMeshAgent::SetAngularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::SetStoppingDistance)
        .Field("radius", &NavMeshAgent::SetRadius)
        .Field("height", &NavMeshAgent::SetHeight)
        .Field("areaMask", &NavMeshAgent::SetAreaMask);
    components.Register<NavMeshSurface>("NavMeshSurface")
        .Field("size", &NavMeshSurface::SetSize)
        .Field("area", &NavMeshSurface::SetArea);
    components.Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("center", &NavMeshObstacle::SetCenter)
        .Field("size", &NavMeshObstacle::SetSize);
}

}  // namespace

void RegisterEngineContent(ComponentRegistry& components, AssetRegistry& assets) {
    RegisterRenderer(components);
    RegisterParticles(components);
    RegisterPhysics(components);
    RegisterNavigation(components);
    components.Register<Animator>("Animator");
    RegisterUiContent(components);
    assets.Register<SoundRecipe>("SoundRecipe");
}

}  // namespace Engine
