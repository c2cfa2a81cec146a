/*
 * Builds the light's orthographic matrix for the near part of a camera's view. The eight corners
 * of that slice are found in world space and averaged, and the farthest one from the mean sets the
 * radius. The centre is then expressed along three axes built from the light direction, snapped
 * across the light, and written with them into the matrix row by row.
 */
#include "engine/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Engine {

ShadowFrustum ShadowFrustum::Fit(const Camera& camera, const Vector3& lightDirection, float distance,
                                 float casterMargin, int mapSize) {
    const Transform& eye = camera.GetTransform();
    const Quaternion rotation = eye.Rotation();
    const Vector3 forward = rotation * Math::Forward;
    const Vector3 right = rotation * Math::Right;
    const Vector3 up = rotation * Math::Up;
    const float nearClip = camera.NearClip();
    // The slice ends at the shadow distance or the far plane, whichever is nearer, but at least
    // 0.01 past the near plane, so it keeps some depth even at distance zero.
    const float farClip = std::max(nearClip + 0.01f, std::min(camera.FarClip(), distance));
    const float aspect = camera.Aspect();

    // Half extents of the view at a distance along it.
    auto halfHeightAt = [&](float depth) {
        if (camera.GetProjection() == Camera::Projection::Orthographic) {
            return camera.OrthographicSize();
        }
        return depth * std::tan(camera.FieldOfView() * Math::Deg2Rad * 0.5f);
    };
    Vector3 corners[8];
    int count = 0;
    for (float depth : {nearClip, farClip}) {
        float halfHeight = halfHeightAt(depth);
        float halfWidth = halfHeight * aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[count++] =
                    eye.Position() + forward * depth + right * (sx * halfWidth) + up * (sy * halfHeight);
            }
        }
    }
    Vector3 centre{0.0f};
    for (const Vector3& corner : corners) {
        centre += corner / 8.0f;
    }
    float radius = 0.0f;
    for (const Vector3& corner : corners) {
        radius = std::max(radius, glm::length(corner - centre));
    }
    // Rounded up so that float noise does not change the texel size from frame to frame.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    // Light space: x and y across the light, z along it.
    const Vector3 z = Math::Normalize(lightDirection);
    // The cross product vanishes for parallel vectors, so a light within about 8 degrees of
    // vertical takes Forward as its helper.
    const Vector3 helper = std::abs(z.y) < 0.99f ? Math::Up : Math::Forward;
    const Vector3 x = Math::Normalize(glm::cross(helper, z));
    const Vector3 y = glm::cross(z, x);

    const int size = std::max(1, mapSize);
    const float texel = 2.0f * radius / static_cast<float>(size);
    Vector3 light{glm::dot(centre, x), glm::dot(centre, y), glm::dot(centre, z)};
    // With radius 32 and 2048 texels a texel is 0.03125, so 10.05 snaps down to 321 texels,
    // 10.03125.
    light.x = std::floor(light.x / texel) * texel;
    light.y = std::floor(light.y / texel) * texel;
    const float nearZ = light.z - radius - casterMargin;
    const float farZ = light.z + radius;

    // Rows: each light axis scaled into -1..1 around the snapped centre.
    Matrix4 matrix{0.0f};
    auto row = [&matrix](int r, const Vector3& axis, float scale, float offset) {
        matrix[0][r] = axis.x * scale;
        matrix[1][r] = axis.y * scale;
        matrix[2][r] = axis.z * scale;
        matrix[3][r] = offset;
    };
    row(0, x, 1.0f / radius, -light.x / radius);
    row(1, y, 1.0f / radius, -light.y / radius);
    const float depthScale = 2.0f / (farZ - nearZ);
    // Maps nearZ to -1 and farZ to 1: for -2 and 82 the scale is 2/84 and the offset -80/84.
    row(2, z, depthScale, -(nearZ + farZ) / (farZ - nearZ));
    matrix[3][3] = 1.0f;
    return {matrix, texel};
}

}  // namespace Engine
