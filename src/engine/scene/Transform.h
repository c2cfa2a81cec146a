#pragma once
// Transform: a scene object's place in the hierarchy and its local and world
// pose. World values are cached and recomputed when the object or one of its
// parents moved: position, rotation and scale are composed from the parent's
// (no matrix products), the matrix is made from them only when asked for.
// Scale is assumed uniform or axis-aligned (no skew).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

class alignas(64) Transform {
public:
    explicit Transform(GameObject& gameObject) : _gameObject(gameObject) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _gameObject; }

    Transform* Parent() const { return _parent; }
    // Keeps the world pose unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const { return *_children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(const std::string& path) const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    // The world scale, as the product of the local scales up the hierarchy.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward)); }

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Rotates by Euler angles about the local axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(_localRotation * Math::Euler(degrees)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Math::Up);

private:
    friend class Scene;

    void MarkDirty();
    void Detach();
    // Brings the cached world pose up to date.
    void UpdateWorld() const;

    // One cache line (the pool aligns transforms to lines) holds what the
    // hottest passes touch: a move marks every descendant dirty (flag and
    // children of each), posing compares and writes local position and
    // rotation. World values and the owner come next; the matrix, read only
    // for drawing, comes last.
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable bool _dirty = true;
    mutable bool _matrixDirty = true;
    Quaternion _localRotation = Math::Identity;
    Vector3 _localPosition{0.0f};
    Vector3 _localScale{1.0f};
    mutable Vector3 _worldPosition{0.0f};
    mutable Quaternion _worldRotation = Math::Identity;
    mutable Vector3 _worldScale{1.0f};
    GameObject& _gameObject;
    mutable Matrix4 _localToWorld{1.0f};
};

}  // namespace Engine
