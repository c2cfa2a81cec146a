#pragma once
// Moves the main camera between viewpoints, instantly or with a tween, and
// shakes it. Viewpoints are given to the camera's parent (the rig); the
// camera's own rotation (its pitch) is reset.
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Camera;
class Random;
}  // namespace Engine

namespace Gantry {

class CameraConstantWidth;

class CameraPresenter final : public Engine::Component {
public:
    Engine::Camera& Camera();
    CameraConstantWidth* ConstantWidth();
    Engine::Transform& CameraParent();

    void MoveTo(const Engine::Transform& viewpoint) { MoveTo(viewpoint.Position(), viewpoint.Rotation()); }
    // The rig takes the pose; the camera's own rotation stays.
    void MoveTo(const Engine::Vector3& pos, const Engine::Quaternion& rotation);
    // The rig takes the position; the camera takes the world rotation of the Euler angles.
    void MoveTo(const Engine::Vector3& pos, const Engine::Vector3& eulerDegrees);

    Engine::Sequence MoveToAnimated(const Engine::Transform& viewpoint, float time, Engine::Ease ease) {
        return MoveToAnimated(viewpoint.Position(), viewpoint.Rotation(), time, ease);
    }
    // Snaps the camera's pitch to zero, then moves and turns the rig together.
    Engine::Sequence MoveToAnimated(const Engine::Vector3& pos, const Engine::Quaternion& rotation,
                                    float time, Engine::Ease ease);

    // Completes the previous shake (the camera back at rest) and starts a new one.
    Engine::Tween Shake(float duration, float strength);
    // The same with offsets drawn from `random` instead of the shared source.
    Engine::Tween Shake(float duration, float strength, Engine::Random& random);

private:
    Engine::Camera* camera = nullptr;
    std::optional<Engine::Tween> _shakeTween;
};

}  // namespace Gantry
