#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class IResultContent;

// The win screen's title panel: drops in from an off-screen marker to where
// it was authored, with the victory or defeat pictures and texts.
class WinscreenTitleUI final : public Engine::Component {
public:
    void Setup(Engine::Image& titlePanel, Engine::RectTransform& offScreenPosition, float showDuration);
    void SetContents(std::vector<IResultContent*> contents) { _contents = std::move(contents); }

    // Applies the contents, puts the panel at the marker and returns its move
    // back to the position it had when called.
    Engine::Tween Show(bool isComplete);
    void ApplyContents(bool isComplete);

    static void Describe(Engine::ComponentDescription<WinscreenTitleUI>& description);

private:
    Engine::Ref<Engine::Image> _titlePanel;
    Engine::Ref<Engine::RectTransform> _titleOffScreenPosition;
    float _showDuration = 0.6f;
    std::vector<IResultContent*> _contents;
};

}  // namespace Volley
