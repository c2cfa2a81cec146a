/*
 * Draws a zigzag of random offsets in the constructor and plays it back as a displacement from the
 * position Begin read. Apply makes no random draws: it picks a segment and interpolates inside it.
 * The first and last points stay zero, so the transform ends where it started.
 */
#include "engine/tween/detail/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/detail/Interpolate.h"

namespace Engine::Detail {
namespace {

// Uniform over the sphere: points of the cube kept only inside the ball.
Vector3 RandomDirection(Random& random) {
    for (;;) {
        Vector3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        float lengthSquared = glm::dot(v, v);
        // The lower bound keeps the division away from a near-zero length; the upper one drops the
        // cube's corners, which would favour diagonals.
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) {
            return v / std::sqrt(lengthSquared);
        }
    }
}

// `direction` turned by up to `maxDegrees` about a random perpendicular axis.
Vector3 Turn(const Vector3& direction, float maxDegrees, Random& random) {
    Vector3 axis = Math::Normalize(glm::cross(direction, RandomDirection(random)));
    // A zero axis means the random pick lay along `direction`, so a fixed axis steps in: Up, or
    // Right when `direction` is nearly vertical.
    if (axis == Vector3{0.0f}) {
        axis = Math::Normalize(glm::cross(direction, std::abs(direction.y) < 0.9f ? Math::Up : Math::Right));
    }
    return Math::Normalize(Math::AngleAxis(random.Range(-maxDegrees, maxDegrees), axis) * direction);
}

}  // namespace

int ShakeTween::SegmentCount(float duration, int vibrato) {
    // Truncates: vibrato 10 over 0.25 s gives 2. The minimum of 2 guarantees an inner point and a
    // nonzero divisor when fading out.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

ShakeTween::ShakeTween(Transform& transform, float duration, const Vector3& strength, int vibrato,
                       float randomness, bool fadeOut, Random& random, bool local)
    : TweenCore(duration), _transform(transform), _local(local) {
    int segments = SegmentCount(duration, vibrato);
    _points.assign(static_cast<std::size_t>(segments) + 1, Vector3{0.0f});
    Vector3 direction = RandomDirection(random);
    for (int k = 1; k < segments; ++k) {
        if (k > 1) {
            // Roughly back the other way, so the shake jitters instead of drifting.
            direction = Turn(-direction, randomness, random);
        }
        float factor = fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments - 1) : 1.0f;
        _points[static_cast<std::size_t>(k)] = direction * strength * factor;
    }
    SetOwner(transform.GetGameObject());
}

void ShakeTween::Apply(float eased, bool) {
    auto segments = static_cast<int>(_points.size()) - 1;
    float at = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
    // At eased 1 with 4 segments `at` is 4; capping the index at 3 leaves a fraction of 1, which
    // lands on the last point without reading past it.
    int index = std::min(static_cast<int>(at), segments - 1);
    auto from = static_cast<std::size_t>(index);
    Vector3 offset = Interpolate(_points[from], _points[from + 1], at - static_cast<float>(index));
    if (_local) {
        _transform.SetLocalPosition(_start + offset);
    } else {
        _transform.SetPosition(_start + offset);
    }
}

}  // namespace Engine::Detail
