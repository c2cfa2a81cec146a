/*
 * Copies vectors, rotations and poses between the engine's types and Bullet's, component by
 * component and without changing units or axes.
 */
#pragma once
// Conversions between engine maths and Bullet. Physics sources only.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Engine::detail {

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    // The engine's quaternion takes w first and Bullet's takes it last, so passing them straight
    // through would scramble the rotation.
    return Quaternion{q.w(), q.x(), q.y(), q.z()};
}

}  // namespace Engine::detail
