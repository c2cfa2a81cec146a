#pragma once
// The physics module: rigid bodies and colliders on a fixed-step world.
//
// PhysicsWorld owns the simulation. The application calls Step once per fixed
// step; Step moves kinematic bodies to their transforms, simulates, writes the
// poses of dynamic bodies back to their transforms and then delivers collision
// callbacks (ICollisionListener) from a list collected after the simulation,
// so listeners may enable, disable or destroy anything.
//
// Components register themselves with the current world while they are
// active and enabled (so create the world before the objects that use it):
// Rigidbody (mass, kinematic flag, forces, explosion impulse) and the
// colliders BoxCollider, SphereCollider, CapsuleCollider and MeshCollider. A collider belongs to the nearest
// rigidbody on its object or a parent; without one it is static. Solid primitive colliders of a body form its
// shape; triggers and meshes under a body follow their transforms.
//
// Contacts are found at the poses of the start of a step, as Bullet detects
// before it integrates. Layers are those of the objects (0..31); a collision
// matrix says which layers meet. Queries (Linecast, OverlapSphere) see the
// world as of the last step or registration; SyncTransforms brings moved
// objects in earlier.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    static constexpr int LayerCount = 32;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static inline const Vector3 DefaultGravity{0.0f, -9.81f, 0.0f};

    PhysicsWorld();
    ~PhysicsWorld();

    // Metres per second squared.
    const Vector3& Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // Whether objects on layers a and b collide (both 0..31); all pairs do by
    // default. Queries ignore the matrix and use their own mask.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    static uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

    // Advances the simulation by `fixedDelta` seconds, then delivers the
    // collision callbacks of this step. Not to be called from a callback.
    void Step(float fixedDelta);

    // Brings static colliders, followers and dynamic bodies whose transforms
    // were moved by game code to their new poses, and applies layer changes.
    // Step does this first; call it before a query that must see such moves.
    void SyncTransforms();

    // The first collider on `layerMask` crossed by the segment from `from` to
    // `to`. Triggers are skipped unless `hitTriggers`.
    bool Linecast(const Vector3& from, const Vector3& to, uint32_t layerMask, RaycastHit& hit,
                  bool hitTriggers = false) const;

    // Every collider on `layerMask` that touches the sphere, triggers
    // included, each once. `out` is cleared first and its storage reused.
    void OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                       std::vector<Collider*>& out) const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // Rebuilds a body's shape, mass and filter after its colliders or
    // settings changed.
    void Rebuild(Rigidbody& body);
    // Moves a body in or out of the simulation after its flag changed.
    void Resimulate(Rigidbody& body);
    void AddResting(Rigidbody& body);
    void RemoveResting(Rigidbody& body);
    void InsertSimulated(Rigidbody& body);

    Rigidbody* FindBody(const Collider& collider) const;
    Rigidbody* Place(Collider& collider);
    Rigidbody* Unplace(Collider& collider);
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void SyncStandalone(Collider& collider);
    void SyncBody(Rigidbody& body);
    // SyncTransforms; with `recordBeforeStep`, each body's velocity and
    // sleep before the step are kept in the same pass.
    void SyncForStep(bool recordBeforeStep);
    void WriteBack();
    void RefreshFilters();
    uint32_t MaskFor(uint32_t groups) const;

    std::unique_ptr<Impl> _impl;
    Vector3 _gravity = DefaultGravity;
    uint32_t _collisionMasks[LayerCount];
    bool _delivering = false;
};

}  // namespace Engine
