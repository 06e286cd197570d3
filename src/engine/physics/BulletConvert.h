// SPDX-License-Identifier: MIT
#pragma once
// The one place where game vectors become Bullet vectors and back. Both use metres and y up, so the
// conversion is a copy; keeping it here means a change of convention touches this file only.

#include <btBulletCollisionCommon.h>

#include "platform/math.h"

namespace engine {

inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace engine
