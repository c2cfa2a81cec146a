#pragma once
// A position shake: the duration is split into segments that run straight
// from one random offset to the next, the offsets shrinking when the shake
// fades out, the last segment returning to the start position. Offsets are
// drawn when the shake is created, so seeded runs replay exactly.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {
class Random;
}

namespace Engine::Detail {

class ShakeTween final : public TweenCore {
public:
    // `strength` bounds each axis of an offset; `randomness` (degrees) is how
    // far each new direction may turn away from the reverse of the last one.
    // The offsets are drawn from `random` at once; `local` shakes the local
    // position, so a shaken child still follows its moving parent.
    ShakeTween(Transform& transform, float duration, const Vector3& strength, int vibrato, float randomness,
               bool fadeOut, Random& random, bool local);

    static int SegmentCount(float duration, int vibrato);

    // Offsets from the start position at each segment boundary, both ends zero.
    const std::vector<Vector3>& Points() const { return _points; }

protected:
    void Begin() override { _start = _local ? _transform.LocalPosition() : _transform.Position(); }
    void Apply(float eased, bool playing) override;

private:
    Transform& _transform;
    bool _local;
    Vector3 _start{0.0f};
    std::vector<Vector3> _points;
};

}  // namespace Engine::Detail
