/*
 * Steers a two-part camera: yaw and position go to the rig, pitch to the camera below it.
 * Everything reaches the camera through Presenter, which looks the component up once, keeps it,
 * and throws if the rig has none.
 */
#include "strike/CameraService.h"

#include <stdexcept>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/camera/CameraPresenter.h"

namespace Volley {

Gantry::CameraPresenter& CameraService::Presenter() {
    if (_cameraPresenter == nullptr) {
        _cameraPresenter = GetGameObject().GetComponent<Gantry::CameraPresenter>();
        if (_cameraPresenter == nullptr) {
            throw std::logic_error("CameraService: the camera rig has no CameraPresenter");
        }
    }
    return *_cameraPresenter;
}

Engine::Camera& CameraService::Camera() {
    return Presenter().Camera();
}

void CameraService::AlignTo(const Engine::Transform& target, const Engine::Vector3& offset) {
    Engine::Transform& rig = GetTransform();
    Engine::Transform& camera = Camera().GetTransform();
    Engine::Vector3 angles = Engine::Math::EulerAngles(target.Rotation());
    // The offset is in the target's own axes: an unrotated target at (0, 5, 0) with offset (0, 0,
    // 10) puts the rig at (0, 5, -10).
    rig.SetPosition(target.Position() - target.Rotation() * offset);
    // The rig is levelled before the camera gets its pitch, so no old yaw ends up in the camera's
    // rotation relative to the rig; the new yaw then carries both.
    rig.SetRotation(Engine::Math::Identity);
    camera.SetRotation(Engine::Math::Euler(angles.x, 0.0f, 0.0f));
    rig.SetRotation(Engine::Math::Euler(0.0f, angles.y, 0.0f));
}

void CameraService::RotateByScreenDelta(const Engine::Vector2& delta) {
    GetTransform().Rotate({0.0f, delta.x, 0.0f});
    Camera().GetTransform().Rotate({-delta.y, 0.0f, 0.0f});
}

void CameraService::MoveForward(float speed) {
    Engine::Vector3 forward = Camera().GetTransform().Forward();
    GetTransform().Translate(forward * speed * GetContext().Get<Engine::Time>().Delta());
}

}  // namespace Volley
