#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::Awake() {
    RectTransform& rect = RectTransform::Require(GetGameObject());
    _rect = rect;
    rect._graphic = this;
}

RectTransform& Graphic::GetRectTransform() const {
    return _rect ? *_rect : RectTransform::Require(GetGameObject());
}

void Graphic::OnDestroy() {
    if (_rect && _rect->_graphic == this) {
        _rect->_graphic = nullptr;
    }
}

}  // namespace Engine
