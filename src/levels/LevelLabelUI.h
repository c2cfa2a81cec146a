#pragma once
#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

// Shows "Level N" for the stored zero-based index N - 1, and follows it.
class LevelLabelUI final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::Container& container) override;
    void SetText(Engine::Text& text) { _text = &text; }

    static void Describe(Engine::ComponentDescription<LevelLabelUI>& description);

private:
    Engine::Text* _text = nullptr;
};

}  // namespace Volley
