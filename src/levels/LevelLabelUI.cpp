#include "levels/LevelLabelUI.h"

#include <string>

#include "engine/content/ComponentDescription.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "progress/GameStorage.h"

namespace Volley {

void LevelLabelUI::Inject(Engine::Container& container) {
    auto& storage = container.Resolve<GameStorage>();
    storage.LevelIndex.Subscribe([this](const int& level) { _text->SetString("Level " + std::to_string(level + 1)); })
        .AddTo(GetGameObject());
}

void LevelLabelUI::Describe(Engine::ComponentDescription<LevelLabelUI>& description) {
    description.Field("_text", &LevelLabelUI::_text).Required();
}

}  // namespace Volley
