/*
 * Fades an image in from nothing, using the image's own current alpha as the goal.
 */
#include "screens/WinscreenBackgroundUI.h"

#include "engine/content/ComponentDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Volley {

void WinscreenBackgroundUI::Setup(Engine::Image& image, float showDuration) {
    _image = image;
    _showDuration = showDuration;
}

Engine::Tween WinscreenBackgroundUI::Show() {
    Engine::Image& image = *_image;
    // Read before the alpha is zeroed, or the fade would run from 0 to 0. An image at 0.8 goes to
    // 0 at once and climbs back to 0.8.
    const float target = image.Alpha();
    image.SetAlpha(0.0f);
    Engine::Ref<Engine::Image> ref = image;
    // The lambdas hold a Ref and test it, so a step after the image is gone does nothing.
    return Engine::Tweens::To(
        image, [ref] { return ref ? ref->Alpha() : 0.0f; },
        [ref](const float& alpha) {
            if (ref) {
                ref->SetAlpha(alpha);
            }
        },
        target, _showDuration);
}

void WinscreenBackgroundUI::Describe(Engine::ComponentDescription<WinscreenBackgroundUI>& description) {
    description.Field("_image", &WinscreenBackgroundUI::_image)
        .Required()
        .Field("_showDuration", &WinscreenBackgroundUI::_showDuration);
}

}  // namespace Volley
