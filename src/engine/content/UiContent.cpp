/*
 * Tells the component registry which UI components content may name, and binds each authored field
 * to a setter of the component. Image and Text first pass through a shared helper that adds the
 * fields every graphic has, then chain their own. Enum fields are given a table of names, which is
 * the spelling content must use. Calls in a chain depend on their order, because a modifier acts
 * on the field described last.
 */
#include "engine/content/UiContent.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/content/SpriteFieldKind.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// These strings are part of the content format: renaming one breaks the files that use it, while
// the enumerators may be renamed freely.
const EnumNames<Image::FillOrigin> FillOriginNames{{"left", Image::FillOrigin::Left},
                                                   {"right", Image::FillOrigin::Right},
                                                   {"bottom", Image::FillOrigin::Bottom},
                                                   {"top", Image::FillOrigin::Top}};

// The vertical part comes first in each name, then the horizontal one, for all nine pairs.
const EnumNames<Text::Alignment> AlignmentNames{
    {"upperLeft", Text::Alignment::UpperLeft},       {"upperCenter", Text::Alignment::UpperCenter},
    {"upperRight", Text::Alignment::UpperRight},     {"middleLeft", Text::Alignment::MiddleLeft},
    {"middleCenter", Text::Alignment::MiddleCenter}, {"middleRight", Text::Alignment::MiddleRight},
    {"lowerLeft", Text::Alignment::LowerLeft},       {"lowerCenter", Text::Alignment::LowerCenter},
    {"lowerRight", Text::Alignment::LowerRight}};

const EnumNames<FontAtlas::Style> FontStyleNames{{"regular", FontAtlas::Style::Regular},
                                                 {"bold", FontAtlas::Style::Bold}};

// Colour and raycast target of any graphic.
template <class G>
ComponentDescription<G> DescribeGraphic(ComponentDescription<G> description) {
    // The setters belong to Graphic, which Field accepts for any G derived from it, so Image and
    // Text need no copies.
    description.Field("colour", &Graphic::SetColor).Field("raycastTarget", &Graphic::SetRaycastTarget);
    // Handed back typed for G, so the caller can go on chaining setters of G itself.
    return description;
}

}  // namespace

// Keep each Range directly after its own field: placed one call later, the 0..1 of
// matchWidthOrHeight would bound sortOrder instead.
void RegisterUiContent(ComponentRegistry& components) {
    // Lengths in reference pixels; anchors, pivots and fractions are parts
    // of the parent's rectangle.
    components.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::SetReferenceResolution)
        .Range(1, 10000)
        .Field("matchWidthOrHeight", &Canvas::SetMatchWidthOrHeight)
        .Range(0, 1)
        .Field("sortOrder", &Canvas::SetSortOrder);
    // Laid out against its parent's rectangle, or the whole canvas: any
    // other parent places it somewhere off the screen, out of a finger's reach.
    components.Register<RectTransform>("RectTransform")
        .RequiresOnParent<RectTransform, Canvas>("RectTransform or Canvas")
        .Field("anchorMin", &RectTransform::SetAnchorMin)
        .Range(0, 1)
        .Field("anchorMax", &RectTransform::SetAnchorMax)
        .Range(0, 1)
        .Field("pivot", &RectTransform::SetPivot)
        .Range(-10, 10)
        .Field("sizeDelta", &RectTransform::SetSizeDelta)
        .Range(-10000, 10000)
        .Field("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Range(-10000, 10000);
    // A lambda gives Field no value type to deduce, so Sprite is spelled out; it also selects the
    // FieldKind that reads the value.
    DescribeGraphic(components.Register<Image>("Image"))
        .Field<Sprite>("sprite", [](Image& image, Sprite sprite) { image.SetSprite(sprite); })
        .Field("fillAmount", &Image::SetFillAmount)
        .Range(0, 1)
        .Field("fillOrigin", &Image::SetFillOrigin, FillOriginNames);
    // Range holds for every number in a field, so the one on outlineColour bounds each channel
    // separately.
    DescribeGraphic(components.Register<Text>("Text"))
        .Field<std::string>("text", [](Text& text, std::string value) { text.SetString(value); })
        .Field("fontSize", &Text::SetFontSize)
        .Range(1, 500)
        .Field("alignment", &Text::SetAlignment, AlignmentNames)
        .Field("fontStyle", &Text::SetFontStyle, FontStyleNames)
        .Field("outlineColour", &Text::SetOutlineColour)
        .Range(0, 1)
        .Field("outlineWidth", &Text::SetOutlineWidth)
        .Range(0, 20);
    // Does not go through DescribeGraphic, so a Button takes no "colour" or "raycastTarget" of its
    // own.
    components.Register<Button>("Button")
        .Field("interactable", &Button::SetInteractable)
        .Field("pressedTint", &Button::SetPressedTint)
        .Field("disabledTint", &Button::SetDisabledTint);
    // Its "interactable" calls the group's own setter and is separate from the Button field of
    // that name.
    components.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::SetAlpha)
        .Range(0, 1)
        .Field("interactable", &CanvasGroup::SetInteractable)
        .Field("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace Engine
