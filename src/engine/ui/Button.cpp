/*
 * Gates clicks on interactability and chooses the tint its graphic is drawn with. Awake records
 * the button on its RectTransform, where Canvas finds it while drawing, and OnDestroy withdraws
 * it. Click walks the ancestors for blocking groups, while Tint is handed that answer by the
 * canvas's own walk.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Button::Awake() {
    _rect = RectTransform::Register(*this, &RectTransform::_button);
}

void Button::OnDisable() {
    // Otherwise a button disabled while held would still count as pressed when enabled again.
    _pressed = false;
}

void Button::OnDestroy() {
    RectTransform::Unregister(_rect, *this, &RectTransform::_button);
}

bool Button::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) {
        return false;
    }
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
        if (group != nullptr && group->Enabled() && !group->Interactable()) {
            return false;
        }
    }
    return true;
}

void Button::Click() {
    if (IsInteractable()) {
        _onClick.OnNext(Unit{});
    }
}

Vector4 Button::Tint(bool groupsInteractable) const {
    if (!_interactable || !groupsInteractable) {
        return _disabledTint;
    }
    return _pressed ? _pressedTint : Vector4{1.0f};
}

}  // namespace Engine
