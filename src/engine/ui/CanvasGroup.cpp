/*
 * Links the group to a RectTransform through that class's _group member on Awake, and undoes the
 * link on OnDestroy.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void CanvasGroup::Awake() {
    _rect = RectTransform::Register(*this, &RectTransform::_group);
}

void CanvasGroup::OnDestroy() {
    RectTransform::Unregister(_rect, *this, &RectTransform::_group);
}

}  // namespace Engine
