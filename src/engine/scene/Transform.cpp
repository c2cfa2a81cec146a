/*
 * Keeps each transform's local pose as the source and derives the world pose from it on demand.
 * Setters store local values and mark the subtree dirty; readers call UpdateWorld, which first
 * refreshes the ancestors and then this transform. Both rest on one rule: below a dirty transform
 * everything is dirty, so marking can stop early and a clean transform has clean ancestors.
 * World-space setters convert through the parent and end in the local ones.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace Engine {

// Removes the link on both sides and keeps the order of the remaining siblings. It neither adjusts
// the pose nor marks it dirty; SetParent does that afterwards.
void Transform::Detach() {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing to go under itself or a descendant keeps the hierarchy free of cycles, which would
    // make the walks up and down it endless.
    if (parent == _parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // The world pose and the active state depend on the old parent, so they are read before
    // Detach.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    bool wasActive = _gameObject.ActiveInHierarchy();
    Detach();
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        if (parent != nullptr) {
            Quaternion parentRotation = parent->Rotation();
            Vector3 parentScale = parent->LossyScale();
            // Under an unrotated parent at x = 4 with scale 2, a child at world x = 10 gets local
            // x = (10 - 4) / 2 = 3. The parent's scale must not be zero on any axis.
            _localPosition = parent->InverseTransformPoint(position);
            _localRotation = glm::normalize(glm::inverse(parentRotation) * rotation);
            _localScale = scale / parentScale;
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = scale;
        }
    }
    // The world reads above left this transform clean, so the mark does spread to its descendants.
    MarkDirty();
    _gameObject.OnParentChanged(wasActive);
}

// Starts at the transform itself, so it counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(const std::string& path) const {
    // Paths name children separated by '/': "Body/Head".
    const Transform* current = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const Transform* next = nullptr;
        // The first child with the name is taken for good: if the next name is missing below it, a
        // later sibling of the same name is not tried.
        for (Transform* child : current->_children) {
            if (child->_gameObject.Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        if (end == std::string::npos) {
            break;
        }
        // In "Body/Head" the slash is at 4, so the next name starts at 5.
        start = end + 1;
    }
    return const_cast<Transform*>(current);
}

// Posing writes every bone every frame, mostly the values it already has:
// those leave the subtree's cached world poses alone.
void Transform::SetLocalPosition(const Vector3& position) {
    if (position == _localPosition) {
        return;
    }
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized before the comparison, because the stored value is normalized too; otherwise the
    // same rotation at another length would count as a change.
    Quaternion normalized = glm::normalize(rotation);
    if (normalized == _localRotation) {
        return;
    }
    _localRotation = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (scale == _localScale) {
        return;
    }
    _localScale = scale;
    MarkDirty();
}

void Transform::MarkDirty() {
    // Children of a dirty transform are dirty already.
    if (_dirty) {
        return;
    }
    _dirty = true;
    for (Transform* child : _children) {
        child->MarkDirty();
    }
}

// Climbs until it meets a clean ancestor, then composes on the way back down. The local position
// is scaled, rotated and then moved: a parent at x = 1 with scale 2 and no rotation puts local x =
// 3 at 1 + 2 * 3 = 7.
void Transform::UpdateWorld() const {
    if (!_dirty) {
        return;
    }
    if (_parent != nullptr) {
        _parent->UpdateWorld();
        _worldPosition =
            _parent->_worldPosition + _parent->_worldRotation * (_parent->_worldScale * _localPosition);
        // Normalizing at each level keeps rounding errors from building up along deep chains.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _dirty = false;
    _matrixDirty = true;
}

const Matrix4& Transform::LocalToWorld() const {
    // Must come before the test, since it is what sets _matrixDirty after a move.
    UpdateWorld();
    if (_matrixDirty) {
        _localToWorld = glm::mat4_cast(_worldRotation);
        // Scaling the three rotation columns gives R S without a matrix product. The result is a
        // reference to the cache, which a later call may overwrite.
        _localToWorld[0] *= _worldScale.x;
        _localToWorld[1] *= _worldScale.y;
        _localToWorld[2] *= _worldScale.z;
        _localToWorld[3] = Vector4(_worldPosition, 1.0f);
        _matrixDirty = false;
    }
    return _localToWorld;
}

Matrix4 Transform::WorldToLocal() const {
    UpdateWorld();
    // The inverse of T R S is S^-1 R^-1 T^-1; a rotation's inverse is its transpose.
    Matrix4 inverse = glm::mat4_cast(glm::conjugate(_worldRotation));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Dividing by row applies S^-1 from the left. GLM indexes the column first, and the
            // scale must not be zero.
            inverse[column][row] /= _worldScale[row];
        }
    }
    // At x = 4 with scale 2 and no rotation, the offset is -(0.5 * 4) = -2, so world x = 10 maps
    // to 5 - 2 = 3.
    inverse[3] = Vector4(-(glm::mat3(inverse) * _worldPosition), 1.0f);
    return inverse;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return _worldPosition;
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}

void Transform::SetPosition(const Vector3& position) {
    // The setter compares in local space, so setting the position it already has leaves the caches
    // alone if the conversion gives exactly the same value.
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(_parent != nullptr ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Either order gives the same pose, as both conversions depend only on the parent.
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    UpdateWorld();
    return _worldPosition + _worldRotation * (_worldScale * point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse: offset, rotation, then scale. The conjugate serves as the
    // inverse because the world rotation has unit length.
    return (glm::conjugate(_worldRotation) * (point - _worldPosition)) / _worldScale;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    // Applies the rotation alone, so the direction keeps its length whatever the scale.
    return glm::inverse(Rotation()) * direction;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    // Turns once towards the point as seen from the current world position; it does not follow
    // later moves.
    SetRotation(Math::LookRotation(worldPoint - Position(), up));
}

}  // namespace Engine
