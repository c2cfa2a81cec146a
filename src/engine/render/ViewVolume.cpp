/*
 * Turns a view-projection matrix into six world-space planes and tests spheres against them. The
 * planes are scaled to unit normals, so a point's plane value is its signed distance and can be
 * compared directly with a radius.
 */
#include "engine/render/ViewVolume.h"

#include <cmath>
#include <initializer_list>

namespace Engine {

ViewVolume::ViewVolume(const Matrix4& viewProjection) {
    // glm is column-major: row r of the matrix gathers element r of every column.
    auto row = [&viewProjection](int r) {
        return Vector4{viewProjection[0][r], viewProjection[1][r], viewProjection[2][r],
                       viewProjection[3][r]};
    };
    const Vector4 w = row(3);
    int count = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const Vector4 a = row(axis);
        // Clip space keeps -w <= a <= w, which gives two planes per axis. This order puts the far
        // plane, w - z, at index 5, where CutAt replaces it.
        for (const Vector4& plane : {w + a, w - a}) {
            float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
            // A degenerate plane (a matrix that flattens the view) rejects nothing.
            _planes[count++] = length > 0.0f ? plane / length : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        }
    }
}

bool ViewVolume::Touches(const Vector3& centre, float radius) const {
    for (const Vector4& plane : _planes) {
        if (plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

bool ViewVolume::TouchesSwept(const Vector3& from, const Vector3& to, float radius) const {
    for (const Vector4& plane : _planes) {
        float a = plane.x * from.x + plane.y * from.y + plane.z * from.z + plane.w;
        float b = plane.x * to.x + plane.y * to.y + plane.z * to.z + plane.w;
        // Both ends must be outside the same plane, since only then is everything between them
        // outside too.
        if (a < -radius && b < -radius) {
            return false;
        }
    }
    return true;
}

ViewVolume ViewVolume::CutAt(const Vector3& eye, const Vector3& forward, float depth) const {
    ViewVolume cut = *this;
    // Inside while dot(forward, p - eye) <= depth.
    cut._planes[FarPlane] = {-forward.x, -forward.y, -forward.z, glm::dot(forward, eye) + depth};
    return cut;
}

}  // namespace Engine
