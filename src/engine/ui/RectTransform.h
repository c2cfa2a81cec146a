#pragma once
// RectTransform: the rectangle of a UI element, laid out against its parent's
// rectangle. It sits on a GameObject beside its Transform; the hierarchy is the
// Transform hierarchy. Units are canvas units (the canvas scales them to
// pixels).
//
// Anchors (0..1 of the parent's rectangle) pin the element's corners: equal
// minimum and maximum anchors pin a point, different ones stretch the element
// with its parent. The size is the anchors' span of the parent plus SizeDelta.
// The pivot (0..1 of the element's own rectangle) is where the Transform's
// local origin sits, and what scaling grows from. AnchoredPosition is the
// pivot's offset from the anchors' reference point.
//
// The Transform's local position is the truth: moving the Transform (say, to a
// screen point in pixels, since a canvas's world space is the screen) moves the
// rectangle, and AnchoredPosition reads the change. When a rectangle's size or
// pivot changes, its children keep their anchored positions. A new element
// starts at anchored position zero when it wakes or is first edited.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;

class RectTransform : public Component {
public:
    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(const Vector2& anchor) { SetAnchors(anchor, _anchorMax); }
    void SetAnchorMax(const Vector2& anchor) { SetAnchors(_anchorMin, anchor); }
    // Keeps the anchored position and size delta.
    void SetAnchors(const Vector2& min, const Vector2& max);

    const Vector2& Pivot() const { return _pivot; }
    // Keeps the anchored position: a point-anchored rectangle moves around
    // its new pivot.
    void SetPivot(const Vector2& pivot);

    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& sizeDelta);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);

    // The rectangle's size in its own units; SetSize changes SizeDelta to get it.
    Vector2 Size() const { return SizeIn(ParentSize()); }
    void SetSize(const Vector2& size);

    // The rectangle around the pivot, in the element's local units.
    UiRect LocalRect() const;
    // In screen pixels, origin bottom left, through the Transform hierarchy
    // (scale included; elements are not rotated).
    UiRect ScreenRect() const;
    // In canvas units, origin at the canvas's bottom-left corner.
    UiRect CanvasRect() const;
    bool ContainsScreenPoint(const Vector2& point) const { return ScreenRect().Contains(point); }

    // The parent's RectTransform, if it has one.
    RectTransform* ParentRect() const;

    // The object's RectTransform, added if it has none (components that
    // need one call this when they wake).
    static RectTransform& Require(GameObject& object);

protected:
    void Awake() override { EnsurePlaced(); }

private:
    friend class Button;
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;

    // A canvas without a RectTransform (authored without one, not yet awake)
    // counts as the whole canvas, centred, as the one it will get.
    const Canvas* ParentCanvasWithoutRect() const;
    Vector2 ParentSize() const;
    Vector2 ParentPivot() const;
    Vector2 SizeIn(const Vector2& parentSize) const {
        return (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    }
    // The anchors' reference point in the parent's local units: where the
    // pivot sits when the anchored position is zero.
    Vector2 Reference(const Vector2& parentSize, const Vector2& parentPivot) const;
    UiRect ScreenRectIn(const Vector2& parentSize) const;
    Vector2 LocalXY() const;
    void SetLocalXY(const Vector2& xy);
    // A new element starts with anchored position zero, wherever its
    // Transform was.
    void EnsurePlaced();
    // An element's graphic, group or button enters its slot when it wakes
    // (adding the RectTransform if missing) and leaves it when destroyed.
    template <class Part>
    static RectTransform& Register(Part& part, Part* RectTransform::*slot) {
        RectTransform& rect = Require(part.GetGameObject());
        rect.*slot = &part;
        return rect;
    }
    template <class Part>
    static void Unregister(const Ref<RectTransform>& rect, const Part& part, Part* RectTransform::*slot) {
        if (rect && (*rect).*slot == &part) {
            (*rect).*slot = nullptr;
        }
    }
    // After this rectangle's size or pivot changed: children keep their
    // anchored positions, and pass the change on when their own size changed.
    void PropagateRectChange(const Vector2& oldSize, const Vector2& oldPivot, const Vector2& newSize);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    bool _placed = false;
    // The element's drawable, group and button, set by those components when
    // they wake, so that canvases walk the tree without looking them up.
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    Button* _button = nullptr;
};

}  // namespace Engine
