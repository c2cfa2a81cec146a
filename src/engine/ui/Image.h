#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A coloured sprite in its element's rectangle. The fill amount (0..1) cuts
// the image from its fill origin, as bars do: 0.25 from the left keeps the left
// quarter, with the sprite cut rather than squeezed.
class Image : public Graphic {
public:
    enum class FillOrigin { Left, Right, Bottom, Top };

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(const Sprite& sprite) { _sprite = sprite; }

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) { _fillAmount = Math::Clamp01(amount); }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }

protected:
    void Populate(const UiRect& rect, const Vector2& pixelsPerUnit, const Vector4& color,
                  UiDrawList& out) const override;

private:
    // The part of `rect` the fill amount keeps.
    UiRect FilledPart(const UiRect& rect) const;
    static void AddPolygon(const VectorPath& path, const UiRect& rect, const Vector4& color,
                           const UiRect& clip, UiDrawList& out);
    void AddRoundedRect(const UiRect& rect, float radius, const Vector4& color, const UiRect& clip,
                        UiDrawList& out) const;

    Sprite _sprite;
    float _fillAmount = 1.0f;
    FillOrigin _fillOrigin = FillOrigin::Left;
};

}  // namespace Engine
