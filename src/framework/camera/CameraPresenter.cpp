/*
 * Drives a two-level rig: the parent carries the position and the glide, while the camera's own
 * transform takes the shake, so a shake can run during a move. The main camera is looked up on
 * first use and then kept; it needs a parent to act as the rig.
 */
#include "framework/camera/CameraPresenter.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "framework/camera/CameraConstantWidth.h"

namespace Gantry {

Engine::Camera& CameraPresenter::Camera() {
    if (camera == nullptr) {
        camera = Engine::Camera::MainOf(GetScene());
        if (camera == nullptr) {
            throw std::logic_error("CameraPresenter: the scene has no main camera");
        }
    }
    return *camera;
}

CameraConstantWidth* CameraPresenter::ConstantWidth() {
    return Camera().GetComponent<CameraConstantWidth>();
}

Engine::Transform& CameraPresenter::CameraParent() {
    return *Camera().GetTransform().Parent();
}

void CameraPresenter::MoveTo(const Engine::Vector3& pos, const Engine::Quaternion& rotation) {
    CameraParent().SetPositionAndRotation(pos, rotation);
}

void CameraPresenter::MoveTo(const Engine::Vector3& pos, const Engine::Vector3& eulerDegrees) {
    CameraParent().SetPosition(pos);
    // A world rotation, so whatever turn the rig already has is not added to the given angles.
    Camera().GetTransform().SetRotation(Engine::Math::Euler(eulerDegrees));
}

Engine::Sequence CameraPresenter::MoveToAnimated(const Engine::Vector3& pos,
                                                 const Engine::Quaternion& rotation, float time,
                                                 Engine::Ease ease) {
    // With no local rotation left, the rig's final rotation is also the camera's; this happens at
    // once, before the glide.
    Camera().GetTransform().SetLocalRotation(Engine::Math::Identity);
    Engine::Transform& rig = CameraParent();
    Engine::Sequence sequence = Engine::Tweens::Sequence(*this);
    // Both tweens are inserted at 0, so they run side by side and the whole move lasts `time`, not
    // twice that.
    sequence.Insert(0.0f, Engine::Tweens::Move(rig, pos, time));
    sequence.Insert(0.0f, Engine::Tweens::Rotate(rig, rotation, time));
    sequence.SetEase(ease);
    return sequence;
}

Engine::Tween CameraPresenter::Shake(float duration, float strength) {
    return Shake(duration, strength, Engine::Random::Shared());
}

Engine::Tween CameraPresenter::Shake(float duration, float strength, Engine::Random& random) {
    if (_shakeTween) {
        // Without completing the old shake, the new one would take a displaced position as its
        // centre and the camera would drift.
        _shakeTween->Kill(true);
    }
    // Around the camera's place in the rig: a shake that starts while the
    // rig glides away must not pin the camera to where the glide began.
    _shakeTween = Engine::Tweens::ShakeLocalPosition(Camera().GetTransform(), duration, strength, random, 10,
                                                     90.0f, true);
    return *_shakeTween;
}

}  // namespace Gantry
