#pragma once
// The flight camera of a strike. It sits on the camera rig, the direct parent
// of the main camera: the rig holds the position and the yaw, the camera its
// pitch, so yawing never rolls the view and the pitch is limited on its own.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Gantry {
class CameraPresenter;
}

namespace Volley {

class CameraService final : public Engine::Component {
public:
    // Found on the rig itself on first use.
    Gantry::CameraPresenter& Presenter();
    Engine::Camera& Camera();

    // The rig goes to target position − target rotation × offset and takes
    // the target's yaw; the camera takes its pitch. The roll is dropped.
    void AlignTo(const Engine::Transform& target, const Engine::Vector3& offset);
    // Degrees: x yaws the rig about its own up axis, y raises the camera's
    // nose about its own right axis.
    void RotateByScreenDelta(const Engine::Vector2& delta);
    // Along the camera's forward direction, `speed` metres per second of game time.
    void MoveForward(float speed);

private:
    Gantry::CameraPresenter* _cameraPresenter = nullptr;
};

}  // namespace Volley
