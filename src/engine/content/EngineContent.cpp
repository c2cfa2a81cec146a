/*
 * Binds the names that content files use for the engine's components, their fields and one asset
 * type to the C++ setters that apply them. A single entry point passes the component registry
 * through one helper per area, and each helper chains field declarations whose limits follow the
 * field they bound. Where a component has a setter per value, the field points straight at it.
 * Where several fields live in one material, settings block or two-argument setter, a small
 * adapter reads the current state, changes its own part and writes the whole back, so fields set
 * earlier survive.
 */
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
#include "engine/content/MeshShapeFieldKind.h"
#include "engine/content/TerrainFeatureFieldKind.h"
#include "engine/content/UiContent.h"
#include "engine/nav/NavMesh.h"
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
#include "engine/terrain/Terrain.h"

namespace Engine {

namespace {

// Names match exactly, so "X" is rejected, and the error lists the names in this order: "x, y, z".
// The field kind keeps a pointer to this table, not a copy, so it has to stay at namespace scope.
const EnumNames<CapsuleCollider::Axis> AxisNames{
    {"x", CapsuleCollider::Axis::X}, {"y", CapsuleCollider::Axis::Y}, {"z", CapsuleCollider::Axis::Z}};

const EnumNames<ParticleSettings::Blend> BlendNames{{"additive", ParticleSettings::Blend::Additive},
                                                    {"alpha", ParticleSettings::Blend::Alpha}};

// Content materials, one per name and colours, shared by every renderer that
// names them for the rest of the run (a handful per game).
struct MaterialKey {
    std::string Name;
    Color Base;
    Color Emission;

    // Orders keys by name, then base colour, then emission, for use in a std::map. Every member
    // must take part: one left out would make two different looks compare equal and share a
    // material. Colours compare exactly, so a red of 0.5 and one of 0.501 give two materials.
    bool operator<(const MaterialKey& other) const {
        auto tie = [](const MaterialKey& k) {
            return std::tie(k.Name, k.Base.R, k.Base.G, k.Base.B, k.Base.A, k.Emission.R, k.Emission.G,
                            k.Emission.B, k.Emission.A);
        };
        return tie(*this) < tie(other);
    }
};

// Finds the material for a key or creates it on first use. The map holds a strong reference, so a
// material stays alive even when no renderer uses it. Nothing locks the map, so calls must not
// overlap across threads.
const std::shared_ptr<Material>& SharedMaterial(const MaterialKey& key) {
    static std::map<MaterialKey, std::shared_ptr<Material>> library;
    // Indexing inserts an empty pointer for a new key, which the test below then fills.
    std::shared_ptr<Material>& material = library[key];
    if (!material) {
        // Name and colours must stay equal to the key from here on. Changing this shared object
        // directly would recolour every renderer using it and leave it filed under the wrong key.
        material = std::make_shared<Material>(key.Name);
        material->SetColor(Material::BaseColorId, key.Base);
        material->SetColor(Material::EmissionId, key.Emission);
    }
    // Returning a reference is sound because std::map never moves its entries when others are
    // added.
    return material;
}

// Each material field swaps the renderer to the library material that differs
// from its current one in that field, so the fields may come in any order.
template <class Change>
void ChangeMaterial(MeshRenderer& renderer, Change change) {
    // The renderer must already have a material here, since the pointer is dereferenced at once.
    const Material& current = *renderer.SharedMaterial();
    // The key copies the values out before the swap, so it doesn't depend on the old material
    // afterwards. Take a renderer at ("Default", white, black): "material": "Steel" moves it to
    // ("Steel", white, black), then a red "colour" to ("Steel", red, black). The reverse order
    // passes through ("Default", red, black) and ends at the same material. The steps in between
    // stay in the library too.
    MaterialKey key{current.Name(), current.BaseColor(), current.Emission()};
    change(key);
    renderer.SetSharedMaterial(SharedMaterial(key));
}

void RegisterRenderer(ComponentRegistry& components) {
    components.Register<MeshRenderer>("MeshRenderer")
        .Field<MeshShape>("mesh", [](MeshRenderer& r, const MeshShape& shape) { r.SetMesh(Mesh::Of(shape)); })
        .Field<std::string>("material",
                            [](MeshRenderer& r, std::string name) {
                                // Capturing by reference and moving the name is fine because the
                                // change runs once, before ChangeMaterial returns.
                                ChangeMaterial(r, [&](MaterialKey& k) { k.Name = std::move(name); });
                            })
        .Field<Vector4>("colour",
                        [](MeshRenderer& r, Vector4 c) {
                            // Colours are authored as Vector4, the field kind that also accepts
                            // "#rrggbb" strings, and become a Color only here.
                            ChangeMaterial(r, [&](MaterialKey& k) { k.Base = Color::FromVector(c); });
                        })
        .Field<Vector4>("emission", [](MeshRenderer& r, Vector4 c) {
            ChangeMaterial(r, [&](MaterialKey& k) { k.Emission = Color::FromVector(c); });
        });
}

// A particle setting written through a copy of the effect's settings.
template <class V>
auto Setting(V ParticleSettings::*member) {
    // Only the member pointer is captured, by value, so the setter can be stored and used for any
    // effect.
    return [member](ParticleEffect& effect, V value) {
        ParticleSettings settings = effect.Settings();
        settings.*member = value;
        effect.SetSettings(settings);
    };
}

template <class V>
auto ParticleRange(V ParticleSettings::*min, V ParticleSettings::*max) {
    return [min, max](ParticleEffect& effect, Vector2 range) {
        ParticleSettings settings = effect.Settings();
        settings.*min = range.x;
        settings.*max = range.y;
        effect.SetSettings(settings);
    };
}

// Replaces one end of the colour gradient and keeps the other by sampling it at 0 or 1. On a
// white-to-red gradient, a blue "startColour" gives blue to red, and a later green "endColour"
// gives blue to green. The gradient is rebuilt from two colours, so anything between the ends is
// not carried over.
template <bool Start>
void SetLifeColour(ParticleEffect& effect, Vector4 colour) {
    ParticleSettings settings = effect.Settings();
    const Color start = Start ? Color::FromVector(colour) : settings.ColorOverLife.Evaluate(0.0f);
    const Color end = Start ? settings.ColorOverLife.Evaluate(1.0f) : Color::FromVector(colour);
    settings.ColorOverLife = ColorGradient(start, end);
    effect.SetSettings(settings);
}

void RegisterParticles(ComponentRegistry& components) {
    components
        .Register<ParticleEffect>("ParticleEffect")
        // Particle counts are memory: a blast may spawn a few hundred.
        .Field<int>("burstCount", Setting(&ParticleSettings::BurstCount))
        .Range(0, 1000)
        .Field<float>("emissionRate", Setting(&ParticleSettings::EmissionRate))
        .Range(0, 1000)
        .Field<float>("duration", Setting(&ParticleSettings::Duration))
        .Range(0, 3600)
        .Field<bool>("looping", Setting(&ParticleSettings::Looping))
        .Field<int>("maxParticles", Setting(&ParticleSettings::MaxParticles))
        .Range(0, 10000)
        .Field<Vector2>("lifetime",
                        ParticleRange(&ParticleSettings::LifetimeMin, &ParticleSettings::LifetimeMax))
        .Range(0, 3600)
        .Field<Vector2>("speed", ParticleRange(&ParticleSettings::SpeedMin, &ParticleSettings::SpeedMax))
        .Range(-1000, 1000)
        .Field<float>("spreadAngle", Setting(&ParticleSettings::SpreadAngle))
        .Range(0, 360)
        .Field<float>("radius", Setting(&ParticleSettings::Radius))
        .Range(0, 1000)
        .Field<float>("startSize", Setting(&ParticleSettings::StartSize))
        .Range(0, 1000)
        .Field<float>("endSize", Setting(&ParticleSettings::EndSize))
        .Range(0, 1000)
        .Field<Vector4>("startColour", &SetLifeColour<true>)
        .Field<Vector4>("endColour", &SetLifeColour<false>)
        .Field<float>("gravity", Setting(&ParticleSettings::Gravity))
        .Range(-1000, 1000)
        .Field<float>("drag", Setting(&ParticleSettings::Drag))
        .Range(0, 1000)
        .Field<ParticleSettings::Blend>("blend", Setting(&ParticleSettings::BlendMode), BlendNames)
        .Field<float>("maxScreenSize", Setting(&ParticleSettings::MaxScreenSize))
        .Range(0, 4)
        .Field<float>("nearFade", Setting(&ParticleSettings::NearFade))
        .Range(0, 1000)
        .Field<float>("groundFade", Setting(&ParticleSettings::GroundFade))
        .Range(0, 1000)
        .Field<float>("sizeVariation", Setting(&ParticleSettings::SizeVariation))
        .Range(0, 0.9)
        .Field<float>("shadeVariation", Setting(&ParticleSettings::ShadeVariation))
        .Range(0, 0.9)
        .Field<bool>("playOnAwake", Setting(&ParticleSettings::PlayOnAwake))
        .Field<int>("seed", [](ParticleEffect& effect, int seed) {
            // Content has an int field kind but no unsigned one, hence the cast. Negative seeds
            // wrap: -1 becomes 4294967295.
            Setting (&ParticleSettings::Seed)(effect, static_cast<uint32_t>(seed));
        });
}

// SetDamping takes both values at once, so each damping field passes back the body's current value
// for the other. Without that, whichever field came second would undo the first.
void RegisterPhysics(ComponentRegistry& components) {
    // Sizes in metres, mass in kilograms; a zero mass would divide.
    components.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::SetMass)
        .Range(0.001, 100000)
        .Field("kinematic", &Rigidbody::SetKinematic)
        .Field<float>("linearDamping",
                      [](Rigidbody& body, float damping) { body.SetDamping(damping, body.AngularDamping()); })
        .Range(0, 1)
        .Field<float>("angularDamping",
                      [](Rigidbody& body, float damping) { body.SetDamping(body.LinearDamping(), damping); })
        .Range(0, 1);
    // "center" and "trigger" use the setters of the Collider base class, as they do for the sphere
    // and capsule below.
    components.Register<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::SetSize)
        .Range(0, 1000)
        .Field("center", &Collider::SetCenter)
        .Range(-1000, 1000)
        .Field("trigger", &Collider::SetTrigger);
    components.Register<SphereCollider>("SphereCollider")
        .Field("radius", &SphereCollider::SetRadius)
        .Range(0, 1000)
        .Field("center", &Collider::SetCenter)
        .Range(-1000, 1000)
        .Field("trigger", &Collider::SetTrigger);
    components.Register<CapsuleCollider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::SetRadius)
        .Range(0, 1000)
        .Field("height", &CapsuleCollider::SetHeight)
        .Range(0, 1000)
        .Field("direction", &CapsuleCollider::SetDirection, AxisNames)
        .Field("center", &Collider::SetCenter)
        .Range(-1000, 1000)
        .Field("trigger", &Collider::SetTrigger);
}

void RegisterNavigation(ComponentRegistry& components) {
    // An agent's radius sets how much of the mesh the crowd searches around
    // it each frame; a surface's size, how many cells the mesh is carved
    // from (the cost grows with its square).
    components.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::SetSpeed)
        .Range(0, 100)
        .Field("acceleration", &NavMeshAgent::SetAcceleration)
        .Range(0, 1000)
        .Field("angularSpeed", &NavMeshAgent::SetAngularSpeed)
        .Range(0, 3600)
        .Field("stoppingDistance", &NavMeshAgent::SetStoppingDistance)
        .Range(0, 100)
        .Field("radius", &NavMeshAgent::SetRadius)
        .Range(0.05, 5)
        .Field("height", &NavMeshAgent::SetHeight)
        .Range(0.1, 20)
        .Field("areaMask", &NavMeshAgent::SetAreaMask);
    // Areas count from zero, so the highest index allowed is one less than MaxAreas. The size
    // limit comes from the component's own constant, which keeps the two in step.
    components.Register<NavMeshSurface>("NavMeshSurface")
        .Field("size", &NavMeshSurface::SetSize)
        .Range(1, NavMeshSurface::MaxSize)
        .Field("area", &NavMeshSurface::SetArea)
        .Range(0, NavMesh::MaxAreas - 1);
    components.Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("center", &NavMeshObstacle::SetCenter)
        .Range(-1000, 1000)
        .Field("size", &NavMeshObstacle::SetSize)
        .Range(0, 1000);
}

void RegisterTerrain(ComponentRegistry& components) {
    // The grid's cell count grows with (size / cell)², and so do the ground's
    // triangles, its collider and the navigation mesh's input.
    components.Register<Terrain>("Terrain")
        .Field("size", &Terrain::SetSize)
        .Required()
        .Range(10, Terrain::MaxSize)
        .Field("cell", &Terrain::SetCell)
        .Range(1, 20)
        .Field("colour", &Terrain::SetColour)
        .Range(0, 1)
        .Field("seed", &Terrain::SetSeed)
        .Range(0, 1000000)
        .Field("features", &Terrain::SetFeatures)
        .Field("scenery", &Terrain::SetScenery);
}

}  // namespace

// Call this with both registries before loading content that names these types. Both are only
// borrowed for the call.
void RegisterEngineContent(ComponentRegistry& components, AssetRegistry& assets) {
    RegisterRenderer(components);
    RegisterParticles(components);
    RegisterPhysics(components);
    RegisterNavigation(components);
    RegisterTerrain(components);
    // Registered without fields so that a template can still name the component.
    components.Register<Animator>("Animator");
    RegisterUiContent(components);
    assets.Register<SoundRecipe>("SoundRecipe");
}

}  // namespace Engine
