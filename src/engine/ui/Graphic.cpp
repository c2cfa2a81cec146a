/*
 * Links the graphic to a RectTransform through that class's _graphic member from Awake until
 * OnDestroy.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::Awake() {
    _rect = RectTransform::Register(*this, &RectTransform::_graphic);
}

RectTransform& Graphic::GetRectTransform() const {
    // While _rect is not set, as before Awake, the game object is asked instead.
    return _rect ? *_rect : RectTransform::Require(GetGameObject());
}

void Graphic::OnDestroy() {
    RectTransform::Unregister(_rect, *this, &RectTransform::_graphic);
}

}  // namespace Engine
