#pragma once
// The UI module (engine/ui): screen-space user interface on the scene graph.
//
// - Canvas: the root of a UI tree. It maps canvas units to screen pixels with
//   a scale factor derived from the screen size and a reference resolution
//   (720 x 1280, portrait), places its tree on the screen (the canvas's world
//   space is screen pixels, origin bottom left) and builds draw data.
// - RectTransform: anchors, pivot, size and position of each element,
//   against its parent's rectangle.
// - Graphic (Image, Text): what is drawn; Sprite and SpriteAtlas for shapes,
//   FontAtlas for glyphs.
// - Button (click stream), CanvasGroup (alpha, interactable, blocks raycasts).
// - EventSystem: pointer events in, clicks and the pointer-over-UI test out.
// - DebugGui: the immediate-mode debug GUI, as triangles.
//
// Drawing is data: UiDrawList and DebugDrawList hold quads and triangles in
// pixels, with texture ids (UiTexture) for the atlases' alpha bitmaps; the
// render module draws them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution{720.0f, 1280.0f};

    // Canvas units to pixels for a screen: the width ratio (match 0), the
    // height ratio (match 1), or between them geometrically, so 0.5 halves
    // the difference in doublings.
    static float ComputeScaleFactor(const Vector2& screenSize, const Vector2& referenceResolution,
                                    float match);

    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution);
    // 0 matches the width (portrait phones: the layout keeps its width and
    // grows or shrinks in height), 1 the height; clamped to 0..1.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    // Canvases draw in ascending order and take pointers in descending order.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // Lays the tree out for a screen size in pixels; cheap when nothing
    // changed. The event system and BuildDrawList call it every frame.
    void SetScreenSize(const Vector2& pixels);
    const Vector2& ScreenSize() const { return _screenSize; }
    float ScaleFactor() const { return _scaleFactor; }
    // The whole canvas in canvas units (the screen over the scale factor),
    // known before the canvas wakes.
    Vector2 Size() const;

    RectTransform& GetRectTransform() const;

    // Appends the tree's quads, in hierarchy order (parents before children,
    // children in order), for a screen of the given size. Appends rather than
    // replaces, so several canvases share a list: clear it once a frame.
    void BuildDrawList(float screenWidth, float screenHeight, UiDrawList& out);

    // The topmost raycast-target graphic under a screen point, or null.
    Graphic* Raycast(const Vector2& screenPoint) const;

    // Active and enabled canvases, ascending by sort order (then by when they
    // were enabled).
    static const std::vector<Canvas*>& ActiveCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyLayout();
    void BuildNode(const RectTransform& node, const Vector2& parentSize, float alpha, bool interactable,
                   UiDrawList& out) const;
    Graphic* RaycastNode(const RectTransform& node, const Vector2& parentSize, float alpha,
                         const Vector2& point) const;
    static std::vector<Canvas*>& Registry();
    static void Sort();

    Vector2 _referenceResolution = DefaultReferenceResolution;
    Vector2 _screenSize = DefaultReferenceResolution;
    float _match = 0.0f;
    float _scaleFactor = 1.0f;
    int _sortOrder = 0;
    unsigned _enableSequence = 0;
    Ref<RectTransform> _rect;
};

}  // namespace Engine
