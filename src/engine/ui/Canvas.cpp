/*
 * Fits a UI tree to the screen, then walks it to emit quads or to find the graphic under a point.
 * Setters and SetScreenSize feed ApplyLayout, which writes the scale, position and size that both
 * walks depend on. The walks carry the parent's size and the accumulated group alpha downwards;
 * drawing goes parent first, and hit testing runs in the opposite order. Enabled canvases share
 * one static registry, kept sorted whenever a canvas is enabled or its order changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

unsigned s_enableSequence = 0;

// Pixels per local unit along each axis of an element's transform.
Vector2 PixelsPerUnit(const Transform& transform) {
    // The lengths of the matrix's x and y columns are its scales, unaffected by rotation in the
    // screen plane. A canvas scale of 2 over an element scale of 1.5 gives 3.
    const Matrix4& toWorld = transform.LocalToWorld();
    return {glm::length(Vector2(toWorld[0])), glm::length(Vector2(toWorld[1]))};
}

}  // namespace

float Canvas::ComputeScaleFactor(const Vector2& screenSize, const Vector2& referenceResolution, float match) {
    // Blending logarithms makes opposite ratios cancel: a width ratio of 2 and a height ratio of
    // 0.5 at match 0.5 give 1 and -1, which average to 0, so the scale is 1. The minimum of 1
    // avoids dividing by zero or taking the logarithm of zero.
    float widthScale = std::log2(std::max(screenSize.x, 1.0f) / std::max(referenceResolution.x, 1.0f));
    float heightScale = std::log2(std::max(screenSize.y, 1.0f) / std::max(referenceResolution.y, 1.0f));
    return std::exp2(widthScale + (heightScale - widthScale) * Math::Clamp01(match));
}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
    _referenceResolution = resolution;
    ApplyLayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _match = Math::Clamp01(match);
    ApplyLayout();
}

void Canvas::SetSortOrder(int order) {
    _sortOrder = order;
    Sort();
}

void Canvas::SetScreenSize(const Vector2& pixels) {
    Vector2 size = glm::max(pixels, Vector2{1.0f});
    if (size != _screenSize) {
        _screenSize = size;
        ApplyLayout();
    }
}

RectTransform& Canvas::GetRectTransform() const {
    return _rect ? *_rect : RectTransform::Require(GetGameObject());
}

Vector2 Canvas::Size() const {
    // Computes the factor afresh because _scaleFactor is still its default of 1 until the first
    // layout.
    return _screenSize / ComputeScaleFactor(_screenSize, _referenceResolution, _match);
}

void Canvas::Awake() {
    RectTransform* authored = GetComponent<RectTransform>();
    RectTransform& rect = authored != nullptr ? *authored : GetGameObject().AddComponent<RectTransform>();
    if (authored == nullptr) {
        // Children laid out before now took the whole canvas for their parent's
        // rectangle; the new one starts as exactly that, so nothing moves.
        rect._anchorMin = rect._anchorMax = Vector2{0.0f, 0.0f};
        rect._pivot = Vector2{0.5f, 0.5f};
        rect._sizeDelta = Size();
    }
    // Must be set before ApplyLayout, which returns early without it. An authored rectangle also
    // gets its anchors, pivot and size overwritten, since the canvas has to match the screen.
    _rect = rect;
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.5f, 0.5f});
    ApplyLayout();
}

void Canvas::ApplyLayout() {
    if (!_rect) {
        return;  // not awake yet; Awake lays out
    }
    _scaleFactor = ComputeScaleFactor(_screenSize, _referenceResolution, _match);
    // The canvas's world space is the screen: its centre at the screen's
    // centre, one canvas unit ScaleFactor pixels wide. Unchanged values are
    // not written, so a steady frame leaves the tree's cached poses alone.
    Transform& transform = GetTransform();
    Vector3 position{_screenSize * 0.5f, transform.LocalPosition().z};
    Vector3 scale{_scaleFactor, _scaleFactor, 1.0f};
    if (transform.LocalPosition() != position) {
        transform.SetLocalPosition(position);
    }
    if (transform.LocalScale() != scale) {
        transform.SetLocalScale(scale);
    }
    // For a 1080 x 1920 screen against 720 x 1280 the factor is 1.5, so the rectangle is 720 x
    // 1280 units centred at pixel (540, 960).
    Vector2 size = _screenSize / _scaleFactor;
    if (_rect->SizeDelta() != size) {
        _rect->SetSizeDelta(size);
    }
}

void Canvas::BuildDrawList(float screenWidth, float screenHeight, UiDrawList& out) {
    // Runs even for an inactive canvas, so its layout is current when it is enabled.
    SetScreenSize({screenWidth, screenHeight});
    if (IsActiveAndEnabled()) {
        BuildNode(GetRectTransform(), Vector2{0.0f}, 1.0f, true, out);
    }
}

void Canvas::BuildNode(const RectTransform& node, const Vector2& parentSize, float alpha, bool interactable,
                       UiDrawList& out) const {
    if (!node.GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (const CanvasGroup* group = node._group; group != nullptr && group->Enabled()) {
        // Alpha multiplies down the tree: a 0.5 group inside another 0.5 group draws at 0.25.
        // Likewise, an inner group cannot restore interaction that an outer one forbids.
        alpha *= group->Alpha();
        interactable = interactable && group->Interactable();
    }
    if (alpha <= 0.0f) {
        return;  // nothing below a faded-out group shows
    }
    if (const Graphic* graphic = node._graphic; graphic != nullptr && graphic->Enabled()) {
        Vector4 color = graphic->Color();
        if (const Button* button = node._button; button != nullptr && button->Enabled()) {
            color *= button->Tint(interactable);
        }
        color.a *= alpha;
        Vector2 pixelsPerUnit = PixelsPerUnit(node.GetTransform());
        // An invisible or zero-scaled graphic adds no quads, but its children are still visited.
        if (color.a > 0.0f && pixelsPerUnit.x > 0.0f && pixelsPerUnit.y > 0.0f) {
            graphic->Populate(node.ScreenRectIn(parentSize), pixelsPerUnit, color, out);
        }
    }
    Vector2 size = node.SizeIn(parentSize);
    for (const Transform* child : node.GetTransform().Children()) {
        // A child without a RectTransform is skipped together with everything below it.
        if (const RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>()) {
            BuildNode(*rect, size, alpha, interactable, out);
        }
    }
}

Graphic* Canvas::Raycast(const Vector2& screenPoint) const {
    return IsActiveAndEnabled() ? RaycastNode(GetRectTransform(), Vector2{0.0f}, 1.0f, screenPoint) : nullptr;
}

Graphic* Canvas::RaycastNode(const RectTransform& node, const Vector2& parentSize, float alpha,
                             const Vector2& point) const {
    if (!node.GetGameObject().ActiveInHierarchy()) {
        return nullptr;
    }
    if (const CanvasGroup* group = node._group; group != nullptr && group->Enabled()) {
        // Prunes the whole subtree, so pointers pass through to whatever lies behind. Interactable
        // is not consulted here: a graphic in a non-interactable group still takes the hit.
        if (!group->BlocksRaycasts()) {
            return nullptr;
        }
        alpha *= group->Alpha();
    }
    if (alpha <= 0.0f) {
        return nullptr;
    }
    // Reverse painter's order: what is drawn last is on top.
    Vector2 size = node.SizeIn(parentSize);
    const auto& children = node.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const RectTransform* rect = (*it)->GetGameObject().GetComponent<RectTransform>()) {
            // Children are tested without checking the point against this node's rectangle, so one
            // that sticks out of its parent can still be hit.
            if (Graphic* hit = RaycastNode(*rect, size, alpha, point)) {
                return hit;
            }
        }
    }
    Graphic* graphic = node._graphic;
    if (graphic != nullptr && graphic->Enabled() && graphic->RaycastTarget() &&
        node.ScreenRectIn(parentSize).Contains(point)) {
        return graphic;
    }
    return nullptr;
}

std::vector<Canvas*>& Canvas::Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return Registry();
}

void Canvas::Sort() {
    std::sort(Registry().begin(), Registry().end(), [](const Canvas* a, const Canvas* b) {
        // std::sort does not keep equal elements in order; the enable number, different for each
        // canvas, settles ties.
        return a->_sortOrder != b->_sortOrder ? a->_sortOrder < b->_sortOrder
                                              : a->_enableSequence < b->_enableSequence;
    });
}

void Canvas::OnEnable() {
    // A fresh number on each enable puts a re-enabled canvas after the others with the same sort
    // order.
    _enableSequence = ++s_enableSequence;
    Registry().push_back(this);
    Sort();
}

void Canvas::OnDisable() {
    // Erasing keeps the remaining canvases in order, so no new sort is needed.
    std::erase(Registry(), this);
}

}  // namespace Engine
