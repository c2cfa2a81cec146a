#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void CanvasGroup::Awake() {
    RectTransform& rect = RectTransform::Require(GetGameObject());
    _rect = rect;
    rect._group = this;
}

void CanvasGroup::OnDestroy() {
    if (_rect && _rect->_group == this) {
        _rect->_group = nullptr;
    }
}

}  // namespace Engine
