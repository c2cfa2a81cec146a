// The three animated pieces of the win screen.
#include <vector>

#include "engine/content/ComponentDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ResultContentComponent.h"
#include "screens/WinscreenBackgroundUI.h"
#include "screens/WinscreenButtonUI.h"
#include "screens/WinscreenTitleUI.h"

namespace Volley {
namespace {

// Runs the entries in list order, so of two entries with the same target the later one wins. An
// empty list does nothing; a null entry is not checked for and must not be in the list.
void ApplyAll(const std::vector<IResultContent*>& contents, bool isComplete) {
    for (IResultContent* content : contents) {
        content->Apply(isComplete);
    }
}

// Authored entries arrive as components; the screens keep them as contents.
template <class Screen>
void DescribeContents(Engine::ComponentDescription<Screen>& description) {
    // The template keyword is required because the description's type depends on Screen; without
    // it the angle bracket would parse as a comparison.
    description.template Field<std::vector<ResultContentComponent*>>(
        "_contents", [](Screen& screen, std::vector<ResultContentComponent*> entries) {
            // The range constructor converts each pointer to its IResultContent base one by one.
            // That base comes second in ResultContentComponent, so the address may shift and the
            // vector cannot simply be reinterpreted. Only pointers are copied; the list does not
            // own the entries.
            screen.SetContents(std::vector<IResultContent*>(entries.begin(), entries.end()));
        });
}

}  // namespace

void WinscreenBackgroundUI::Setup(Engine::Image& image, float showDuration) {
    _image = image;
    _showDuration = showDuration;
}

Engine::Tween WinscreenBackgroundUI::Show() {
    Engine::Image& image = *_image;
    // The current alpha is the goal, so Show needs the image at its resting alpha. Called halfway
    // through a fade to 0.8, it would take perhaps 0.4 as the new goal.
    const float target = image.Alpha();
    image.SetAlpha(0.0f);
    Engine::Ref<Engine::Image> ref = image;
    return Engine::Tweens::To([ref] { return ref ? ref->Alpha() : 0.0f; },
                              [ref](const float& alpha) {
                                  if (ref) {
                                      ref->SetAlpha(alpha);
                                  }
                              },
                              target, _showDuration)
        .SetLink(image.GetGameObject());
}

void WinscreenBackgroundUI::Describe(Engine::ComponentDescription<WinscreenBackgroundUI>& description) {
    description.Field("_image", &WinscreenBackgroundUI::_image)
        .Required()
        .Field("_showDuration", &WinscreenBackgroundUI::_showDuration);
}

void WinscreenTitleUI::Setup(Engine::Image& titlePanel, Engine::RectTransform& offScreenPosition,
                             float showDuration) {
    _titlePanel = titlePanel;
    _titleOffScreenPosition = offScreenPosition;
    _showDuration = showDuration;
}

Engine::Tween WinscreenTitleUI::Show(bool isComplete) {
    Engine::Transform& panel = _titlePanel->GetTransform();
    // Must be read before the panel moves to the marker, otherwise the tween would start and end
    // there.
    const Engine::Vector3 target = panel.Position();
    panel.SetPosition(_titleOffScreenPosition->GetTransform().Position());
    ApplyContents(isComplete);
    // OutBounce touches the goal before the time is up, rebounds a few times and settles on it
    // exactly.
    return Engine::Tweens::Move(panel, target, _showDuration).SetEase(Engine::Ease::OutBounce);
}

void WinscreenTitleUI::ApplyContents(bool isComplete) {
    ApplyAll(_contents, isComplete);
}

void WinscreenTitleUI::Describe(Engine::ComponentDescription<WinscreenTitleUI>& description) {
    description.Field("_titlePanel", &WinscreenTitleUI::_titlePanel)
        .Required()
        .Field("_titleOffScreenPosition", &WinscreenTitleUI::_titleOffScreenPosition)
        .Required()
        .Field("_showDuration", &WinscreenTitleUI::_showDuration);
    DescribeContents(description);
}

void WinscreenButtonUI::Setup(Engine::Button& button, float showDuration) {
    _button = button;
    _showDuration = showDuration;
}

Engine::Tween WinscreenButtonUI::Show(bool isComplete) {
    ApplyContents(isComplete);
    Engine::Transform& transform = GetTransform();
    // Zeroed here rather than by the tween, so the button is already invisible when Show returns,
    // whenever the tween takes its first step.
    transform.SetLocalScale(Engine::Vector3(0.0f));
    return Engine::Tweens::Scale(transform, Engine::Vector3(1.0f), _showDuration);
}

void WinscreenButtonUI::ApplyContents(bool isComplete) {
    ApplyAll(_contents, isComplete);
}

const Engine::IObservable<Engine::Unit>& WinscreenButtonUI::Clicked() const {
    // Dereferences the button without a test, so it must be set first.
    return _button->OnClick();
}

void WinscreenButtonUI::Describe(Engine::ComponentDescription<WinscreenButtonUI>& description) {
    description.Field("_button", &WinscreenButtonUI::_button)
        .Required()
        .Field("_showDuration", &WinscreenButtonUI::_showDuration);
    // Adds the contents list through SetContents, next to the fields bound straight to members.
    DescribeContents(description);
}

}  // namespace Volley
