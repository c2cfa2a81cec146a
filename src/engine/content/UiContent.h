#pragma once
// The UI module's components as content names them, with their authored
// fields (sizes and positions in canvas units, colours RGBA 0..1):
//   Canvas          "referenceResolution", "matchWidthOrHeight", "sortOrder"
//   RectTransform   "anchorMin", "anchorMax", "pivot", "sizeDelta",
//                   "anchoredPosition" (applied after the others, so it is
//                   measured from the final anchors and pivot)
//   Image           "colour", "sprite" (SpriteFieldKind.h), "fillAmount",
//                   "fillOrigin" ("left", "right", "bottom", "top"), "raycastTarget"
//   Text            "text", "fontSize", "alignment" ("upperLeft" ... "lowerRight"),
//                   "fontStyle" ("regular", "bold"), "colour", "raycastTarget"
//   Button          "interactable", "pressedTint", "disabledTint"
//   CanvasGroup     "alpha", "interactable", "blocksRaycasts"
namespace Engine {

class ComponentRegistry;

void RegisterUiContent(ComponentRegistry& components);

}  // namespace Engine
