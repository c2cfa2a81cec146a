/*
 * Drops the title panel from a marker's position to the place it occupies when Show is called,
 * after filling in the won or lost contents. The panel and the marker are separate references, and
 * it is the panel that moves, not this component's object. Both must be set before Show.
 */
#include "screens/WinscreenTitleUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ResultContentList.h"

namespace Volley {

void WinscreenTitleUI::Setup(Engine::Image& titlePanel, Engine::RectTransform& offScreenPosition,
                             float showDuration) {
    _titlePanel = titlePanel;
    _titleOffScreenPosition = offScreenPosition;
    _showDuration = showDuration;
}

Engine::Tween WinscreenTitleUI::Show(bool isComplete) {
    Engine::Transform& panel = _titlePanel->GetTransform();
    // Saved before the jump to the marker. The panel must be at rest here: a Show in mid-drop
    // would make that passing position the new goal.
    const Engine::Vector3 target = panel.Position();
    panel.SetPosition(_titleOffScreenPosition->GetTransform().Position());
    ApplyContents(isComplete);
    return Engine::Tweens::Move(panel, target, _showDuration).SetEase(Engine::Ease::OutBounce);
}

void WinscreenTitleUI::ApplyContents(bool isComplete) {
    ApplyResultContents(_contents, isComplete);
}

void WinscreenTitleUI::Describe(Engine::ComponentDescription<WinscreenTitleUI>& description) {
    description.Field("_titlePanel", &WinscreenTitleUI::_titlePanel)
        .Required()
        .Field("_titleOffScreenPosition", &WinscreenTitleUI::_titleOffScreenPosition)
        .Required()
        .Field("_showDuration", &WinscreenTitleUI::_showDuration);
    DescribeResultContents(description);
}

}  // namespace Volley
