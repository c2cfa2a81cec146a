#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {

class RectTransform;

// Settings for a whole UI subtree: its alpha multiplies the alpha of every
// graphic below it (groups below multiply further); a group that is not
// interactable disables the buttons below it; one that does not block
// raycasts lets pointers through everything below it. A subtree faded to
// alpha 0 takes no pointers either, so an invisible panel never swallows
// taps. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

protected:
    void Awake() final;
    void OnDestroy() final;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    Ref<RectTransform> _rect;
};

}  // namespace Engine
