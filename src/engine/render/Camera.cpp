/*
 * Turns a camera's transform, lens and pixel size into matrices and points, and picks which
 * enabled camera counts as main. WorldToScreenPoint goes through the two matrices, while
 * ScreenToWorldPoint undoes the same mapping by hand, so a change to one needs the same change in
 * the other. Enabled cameras sit in a set shared by the process, which OnEnable and OnDisable
 * maintain and PickMain searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

uint64_t s_nextEnableOrder = 1;

}  // namespace

float Camera::Aspect() const {
    if (_aspect > 0.0f) {
        return _aspect;
    }
    // 720 by 1280 gives 0.5625; a height of zero or less gives 1 instead of dividing by it.
    return _pixelHeight > 0 ? static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight) : 1.0f;
}

void Camera::SetPixelSize(int width, int height) {
    _pixelWidth = width;
    _pixelHeight = height;
}

Matrix4 Camera::ViewMatrix() const {
    // Built from the rotation rather than a look-at, which breaks down when the
    // camera looks straight down.
    const Transform& transform = GetTransform();
    // A rotation's inverse is its transpose, so no general matrix inverse is needed.
    glm::mat3 worldToView = glm::transpose(glm::mat3_cast(transform.Rotation()));
    Matrix4 view{worldToView};
    // The position has to be rotated into view space before it is negated, because the translation
    // is applied after the rotation.
    view[3] = Vector4(-(worldToView * transform.Position()), 1.0f);
    return view;
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (_projection == Projection::Orthographic) {
        float halfHeight = _orthographicSize;
        float halfWidth = halfHeight * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, _nearClip, _farClip);
    }
    return glm::perspectiveLH_NO(_fieldOfView * Math::Deg2Rad, aspect, _nearClip, _farClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    Vector4 view = ViewMatrix() * Vector4(worldPoint, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    float w = clip.w != 0.0f ? clip.w : Math::SmallestPositive;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    Vector3 viewport = WorldToViewportPoint(worldPoint);
    return {viewport.x * _pixelWidth, viewport.y * _pixelHeight, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    // Into view space by hand: the inverse projection would lose precision far away.
    float ndcX = screenPoint.x / _pixelWidth * 2.0f - 1.0f;
    float ndcY = screenPoint.y / _pixelHeight * 2.0f - 1.0f;
    float depth = screenPoint.z;
    Vector3 view;
    if (_projection == Projection::Orthographic) {
        view = {ndcX * _orthographicSize * Aspect(), ndcY * _orthographicSize, depth};
    } else {
        // At 60 degrees tanHalf is about 0.577, so the top edge of the view lies 5.77 above the
        // axis at depth 10.
        float tanHalf = std::tan(_fieldOfView * Math::Deg2Rad * 0.5f);
        view = {ndcX * tanHalf * Aspect() * depth, ndcY * tanHalf * depth, depth};
    }
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    // Two points under the same pixel give the direction in either projection; orthographic rays
    // come out parallel.
    Vector3 nearPoint = ScreenToWorldPoint({screenPoint, _nearClip});
    Vector3 farPoint = ScreenToWorldPoint({screenPoint, _farClip});
    return {nearPoint, Math::Normalize(farPoint - nearPoint)};
}

void Camera::OnEnable() {
    _enableOrder = s_nextEnableOrder++;
    detail::EnabledSet<Camera>::Global().Insert(this, _enabledSlot);
}

void Camera::OnDisable() {
    detail::EnabledSet<Camera>::Global().Erase(_enabledSlot);
}

Camera* Camera::PickMain(const Scene* scene) {
    Camera* best = nullptr;
    for (Camera* camera : detail::EnabledSet<Camera>::Global().Items()) {
        if (scene != nullptr && &camera->GetScene() != scene) {
            continue;
        }
        // The tag outranks age; between equal tags the lower enable order wins. Re-enabling a
        // camera draws a new number and puts it last.
        bool better = best == nullptr || camera->_mainTag > best->_mainTag ||
                      (camera->_mainTag == best->_mainTag && camera->_enableOrder < best->_enableOrder);
        if (better) {
            best = camera;
        }
    }
    return best;
}

Camera* Camera::Main() {
    return PickMain(nullptr);
}

Camera* Camera::MainOf(const Scene& scene) {
    return PickMain(&scene);
}

}  // namespace Engine
