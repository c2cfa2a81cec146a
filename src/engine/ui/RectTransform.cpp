/*
 * Computes where a UI element sits and how big it is from its anchors, pivot and size delta,
 * measured against its parent. Sizes and anchored positions are derived on demand; what is stored
 * is the local position in the Transform. Setters therefore follow one order: place the element if
 * it is new, measure with the old values, change the field, then write back a position. Changes of
 * size or pivot are then pushed down to placed children, whose stored positions would otherwise
 * refer to the old rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform& RectTransform::Require(GameObject& object) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    return rect != nullptr ? *rect : object.AddComponent<RectTransform>();
}

const Canvas* RectTransform::ParentCanvasWithoutRect() const {
    Transform* parent = GetTransform().Parent();
    if (parent == nullptr || parent->GetGameObject().GetComponent<RectTransform>() != nullptr) {
        return nullptr;
    }
    return parent->GetGameObject().GetComponent<Canvas>();
}

// Looks at the immediate parent only. With neither a rectangle nor a canvas there the size is
// zero, so anchors contribute nothing and Size() equals the size delta.
Vector2 RectTransform::ParentSize() const {
    if (RectTransform* parent = ParentRect()) {
        return parent->Size();
    }
    const Canvas* canvas = ParentCanvasWithoutRect();
    return canvas != nullptr ? canvas->Size() : Vector2{0.0f};
}

Vector2 RectTransform::ParentPivot() const {
    if (RectTransform* parent = ParentRect()) {
        return parent->_pivot;
    }
    return ParentCanvasWithoutRect() != nullptr ? Vector2{0.5f} : Vector2{0.0f};
}

// For stretched anchors the pivot picks the point between them. Anchors at 1 in an 800 by 600
// parent with pivot 0.5 give (400, 300).
Vector2 RectTransform::Reference(const Vector2& parentSize, const Vector2& parentPivot) const {
    Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return (anchor - parentPivot) * parentSize;
}

Vector2 RectTransform::LocalXY() const {
    return Vector2(GetTransform().LocalPosition());
}

void RectTransform::SetLocalXY(const Vector2& xy) {
    Transform& transform = GetTransform();
    transform.SetLocalPosition({xy.x, xy.y, transform.LocalPosition().z});
}

// Runs once. Later moves of the Transform are kept, and AnchoredPosition reads them as an offset.
void RectTransform::EnsurePlaced() {
    if (!_placed) {
        _placed = true;
        SetLocalXY(Reference(ParentSize(), ParentPivot()));
    }
}

Vector2 RectTransform::AnchoredPosition() const {
    if (!_placed) {
        return {0.0f, 0.0f};
    }
    return LocalXY() - Reference(ParentSize(), ParentPivot());
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    EnsurePlaced();
    SetLocalXY(Reference(ParentSize(), ParentPivot()) + position);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    EnsurePlaced();
    Vector2 parentSize = ParentSize();
    Vector2 parentPivot = ParentPivot();
    // Must be read before the anchors change, since Reference depends on them. With a parent 800
    // wide, pivot 0.5 and an offset of 10, moving both anchors from 0.5 to 0 takes local x from 10
    // to -390.
    Vector2 anchored = LocalXY() - Reference(parentSize, parentPivot);
    Vector2 oldSize = SizeIn(parentSize);
    _anchorMin = min;
    _anchorMax = max;
    SetLocalXY(Reference(parentSize, parentPivot) + anchored);
    PropagateRectChange(oldSize, _pivot, SizeIn(parentSize));
}

void RectTransform::SetPivot(const Vector2& pivot) {
    EnsurePlaced();
    Vector2 parentSize = ParentSize();
    Vector2 parentPivot = ParentPivot();
    Vector2 anchored = LocalXY() - Reference(parentSize, parentPivot);
    Vector2 oldPivot = _pivot;
    _pivot = pivot;
    SetLocalXY(Reference(parentSize, parentPivot) + anchored);
    // The pivot plays no part in the size, so old and new size are the same here. Children still
    // have to shift, because their local origin moved within the rectangle.
    Vector2 size = SizeIn(parentSize);
    PropagateRectChange(size, oldPivot, size);
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta) {
    EnsurePlaced();
    Vector2 parentSize = ParentSize();
    Vector2 oldSize = SizeIn(parentSize);
    _sizeDelta = sizeDelta;
    PropagateRectChange(oldSize, _pivot, SizeIn(parentSize));
}

void RectTransform::SetSize(const Vector2& size) {
    // Solves the size formula for the delta: with anchors 0 to 1 in a parent 800 wide, a size of
    // 600 needs a delta of -200.
    SetSizeDelta(size - (_anchorMax - _anchorMin) * ParentSize());
}

void RectTransform::PropagateRectChange(const Vector2& oldSize, const Vector2& oldPivot,
                                        const Vector2& newSize) {
    if (oldSize == newSize && oldPivot == _pivot) {
        return;
    }
    for (Transform* childTransform : GetTransform().Children()) {
        RectTransform* child = childTransform->GetGameObject().GetComponent<RectTransform>();
        if (child == nullptr || !child->_placed) {
            continue;  // an unplaced child places itself against the new rectangle
        }
        // Adding the difference of the two reference points keeps each child's offset without
        // storing it. If a parent 100 wide moves its pivot from 0.5 to 0, a child anchored at 0.5
        // shifts by 50.
        Vector2 shift = child->Reference(newSize, _pivot) - child->Reference(oldSize, oldPivot);
        child->SetLocalXY(child->LocalXY() + shift);
        // The old size is passed down because this rectangle already reports the new one. A
        // point-anchored child keeps its size, so the recursion stops there.
        child->PropagateRectChange(child->SizeIn(oldSize), child->_pivot, child->SizeIn(newSize));
    }
}

UiRect RectTransform::LocalRect() const {
    Vector2 size = Size();
    Vector2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

UiRect RectTransform::ScreenRectIn(const Vector2& parentSize) const {
    Vector2 size = SizeIn(parentSize);
    Vector2 min = -_pivot * size;
    Vector2 max = min + size;
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    Vector4 a = toWorld * Vector4(min.x, min.y, 0.0f, 1.0f);
    Vector4 b = toWorld * Vector4(max.x, max.y, 0.0f, 1.0f);
    return UiRect::FromCorners(Vector2(a), Vector2(b));
}

UiRect RectTransform::ScreenRect() const {
    return ScreenRectIn(ParentSize());
}

UiRect RectTransform::CanvasRect() const {
    UiRect screen = ScreenRect();
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr) {
        return screen;
    }
    // Removes the canvas's pixel origin first, then its scale: a screen X of 300 with origin 100
    // and scale 2 becomes 100. Without a canvas the result stays in pixels.
    Vector2 origin = canvas->GetRectTransform().ScreenRect().Min();
    float scale = canvas->ScaleFactor();
    return {(screen.X - origin.x) / scale, (screen.Y - origin.y) / scale, screen.Width / scale,
            screen.Height / scale};
}

}  // namespace Engine
