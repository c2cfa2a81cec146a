#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class RectTransform;

// Something a canvas draws in its element's rectangle: the base of Image and
// Text. Adds a RectTransform to its object when it wakes if there is none.
// A raycast target takes pointers: it makes the pointer count as over the UI
// and lets the button it belongs to be clicked.
class Graphic : public Component {
public:
    // Straight RGBA, 0..1.
    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

    RectTransform& GetRectTransform() const;

protected:
    void Awake() final;
    void OnDestroy() final;

    // Appends the quads for the element's rectangle `rect` in pixels.
    // `pixelsPerUnit` converts the element's local units to pixels on each
    // axis; `color` is Color() with the button tint and group alpha applied.
    virtual void Populate(const UiRect& rect, const Vector2& pixelsPerUnit, const Vector4& color,
                          UiDrawList& out) const = 0;

private:
    friend class Canvas;

    Vector4 _color{1.0f};
    bool _raycastTarget = true;
    Ref<RectTransform> _rect;
};

}  // namespace Engine
