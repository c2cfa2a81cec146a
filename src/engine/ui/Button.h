#pragma once
#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {

class RectTransform;

// A control that publishes a click when a pointer goes down and up on it.
// The EventSystem routes pointers to it through the raycast-target graphics
// of its object and its children. It tints the graphic on its own object:
// darker while pressed, faded while not interactable.
class Button : public Component {
public:
    static constexpr Vector4 DefaultPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Vector4 DefaultDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // One value per click, in the frame of the pointer's release. The same
    // stream on every call.
    const IObservable<Unit>& OnClick() const { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable, active and enabled, and no enabled CanvasGroup above it
    // (or on its object) forbids interaction.
    bool IsInteractable() const;

    // Publishes a click as a tap would; nothing unless IsInteractable().
    void Click();

    // Held by a pointer that went down on it and is still over it.
    bool IsPressed() const { return _pressed; }

    const Vector4& PressedTint() const { return _pressedTint; }
    void SetPressedTint(const Vector4& tint) { _pressedTint = tint; }
    const Vector4& DisabledTint() const { return _disabledTint; }
    void SetDisabledTint(const Vector4& tint) { _disabledTint = tint; }
    // What the graphic's colour is multiplied by now; `groupsInteractable`
    // says whether the groups above allow interaction.
    Vector4 Tint(bool groupsInteractable) const;

protected:
    void Awake() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class EventSystem;

    Subject<Unit> _onClick;
    Vector4 _pressedTint = DefaultPressedTint;
    Vector4 _disabledTint = DefaultDisabledTint;
    bool _interactable = true;
    bool _pressed = false;
    Ref<RectTransform> _rect;
};

}  // namespace Engine
