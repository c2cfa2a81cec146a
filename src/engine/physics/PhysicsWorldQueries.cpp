// Line casts and sphere overlaps of PhysicsWorld.
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyState.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/physics/detail/ObjectLookup.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace Engine {

using detail::FromBullet;
using detail::ToBullet;

namespace {

// A collider on layer 3 has bit 8, so a mask of 10 (layers 1 and 3) lets it through and a mask of
// 4 does not.
bool OnLayers(const Collider& collider, uint32_t layerMask) {
    return (PhysicsWorld::LayerBit(collider.GetGameObject().Layer()) & layerMask) != 0;
}

// Broad phase by the objects' layer groups, then each collider by its own
// layer, so a body whose parts lie on several layers is filtered per part.
struct LineCallback final : btCollisionWorld::RayResultCallback {
    LineCallback(uint32_t layerMask, bool hitTriggers) : LayerMask(layerMask), HitTriggers(hitTriggers) {}

    // Replaces Bullet's own test of group against mask, so the layer matrix plays no part in a
    // line cast.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & LayerMask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For compound shapes the part index arrives as the triangle index.
        int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        // A part of -1 means that Bullet gave no shape details for the hit.
        Collider* collider = detail::ColliderOf(result.m_collisionObject, part);
        // Returning the unchanged fraction drops this hit and lets the cast go on behind it, as
        // for a trigger in front of a wall. At equal fractions the hit reported first stays.
        if (collider == nullptr || !OnLayers(*collider, LayerMask) ||
            (collider->IsTrigger() && !HitTriggers) || result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        // Lowering the limit, which starts at 1 for the end of the segment, makes later hits count
        // only if they are nearer.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        Found = collider;
        // The normal may arrive in the object's axes and must then be turned by its rotation into
        // world space.
        Normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    uint32_t LayerMask;
    bool HitTriggers;
    Collider* Found = nullptr;
    btVector3 Normal{0.0f, 0.0f, 0.0f};
};

// Bullet reports every candidate whose bounds overlap, with its distance;
// only a distance at or below zero is a touch.
struct TouchCallback final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // One pair can report several points, so a touch once found must survive later points that
        // lie apart.
        Touching = Touching || point.getDistance() <= 0.0f;
        return 0.0f;
    }
    bool Touching = false;
};

// Receives the leaves whose bounds meet the query box, rejects by the object's layer bits, then
// tests colliders one by one and appends those that touch.
struct SphereOverlap final : btDbvt::ICollide {
    SphereOverlap(PhysicsWorld::Impl& impl, const Vector3& centre, float radius, uint32_t layerMask,
                  std::vector<Collider*>& out)
        : Impl(impl), Centre(centre), Radius(radius), LayerMask(layerMask), Out(out) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & LayerMask) == 0) {
            return;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The user index tells which type the user pointer has, and a wrong cast would follow if
        // the two disagreed. A body is tested member by member, so its untouched parts are not
        // reported; its followers come up as objects of their own.
        if (object->getUserIndex() == detail::BodyObject) {
            for (Collider* member : static_cast<Rigidbody*>(object->getUserPointer())->State()->Members) {
                Consider(*member, *object);
            }
        } else if (object->getUserIndex() == detail::ColliderObject) {
            Consider(*static_cast<Collider*>(object->getUserPointer()), *object);
        }
    }

    void Consider(Collider& collider, btCollisionObject& object) {
        if (OnLayers(collider, LayerMask) && Touches(collider, object)) {
            Out.push_back(&collider);
        }
    }

    bool Touches(const Collider& collider, btCollisionObject& object) {
        if (!collider.State()->Shape->isConcave()) {
            // Primitives: exact and cheap without the narrow phase.
            Vector3 offset = collider.ClosestPoint(Centre) - Centre;
            // Compares squares to spare the root: an offset of (1, 1, 1) gives 3, which is within
            // a radius of 2 since 3 <= 4.
            return glm::dot(offset, offset) <= Radius * Radius;
        }
        // The sphere and its object belong to the world and are changed by each such test,
        // although OverlapSphere is const; overlap queries on one world must therefore not run at
        // the same time.
        Impl.QuerySphere.setUnscaledRadius(Radius);
        Impl.QueryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(Centre)));
        TouchCallback touch;
        Impl.World.contactPairTest(&Impl.QueryObject, &object, touch);
        return touch.Touching;
    }

    PhysicsWorld::Impl& Impl;
    Vector3 Centre;
    float Radius;
    uint32_t LayerMask;
    std::vector<Collider*>& Out;
};

}  // namespace

bool PhysicsWorld::Linecast(const Vector3& from, const Vector3& to, uint32_t layerMask, RaycastHit& hit,
                            bool hitTriggers) const {
    float length = Math::Distance(from, to);
    // A segment without length has no direction to cast along. As with a miss, hit is left
    // untouched.
    if (length <= 0.0f) {
        return false;
    }
    LineCallback callback(layerMask, hitTriggers);
    _impl->World.rayTest(ToBullet(from), ToBullet(to), callback);
    if (callback.Found == nullptr) {
        return false;
    }
    float fraction = callback.m_closestHitFraction;
    // The fraction runs along the segment: from x = 0 to x = 10, a fraction of 0.3 gives the point
    // x = 3 and a distance of 3.
    hit.Point = from + (to - from) * fraction;
    hit.Normal = Math::Normalize(FromBullet(callback.Normal));
    hit.Distance = length * fraction;
    hit.HitCollider = callback.Found;
    return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                 std::vector<Collider*>& out) const {
    out.clear();
    // A radius of zero is allowed and tests a single point.
    if (radius < 0.0f) {
        return;
    }
    btVector3 extent(radius, radius, radius);
    // The box around the sphere just picks candidates; something in a corner of it can still be
    // outside the sphere and is rejected by Touches.
    btDbvtVolume bounds = btDbvtVolume::FromMM(ToBullet(centre) - extent, ToBullet(centre) + extent);
    SphereOverlap overlap(*_impl, centre, radius, layerMask, out);
    // The broad phase's own box query allocates a stack per call; this one
    // reuses the world's.
    for (btDbvt& tree : _impl->Broadphase.m_sets) {
        // The broad phase keeps its proxies in two trees, and both must be searched. A proxy is in
        // one of them at a time, so no object is visited twice.
        tree.collideTVNoStackAlloc(tree.m_root, bounds, _impl->QueryStack, overlap);
    }
}

}  // namespace Engine
