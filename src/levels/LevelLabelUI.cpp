#include "levels/LevelLabelUI.h"

#include <cstdint>
#include <string>

#include "engine/content/ComponentDescription.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "flow/GameStorage.h"

namespace Volley {

void LevelLabelUI::Inject(Engine::Container& container) {
    auto& storage = container.Resolve<GameStorage>();
    // Widened, so the largest index shows as one more rather than wrapping round.
    storage.LevelIndex
        .Subscribe([this](const int& level) {
            _text->SetString("Level " + std::to_string(static_cast<int64_t>(level) + 1));
        })
        .AddTo(GetGameObject());
}

void LevelLabelUI::Describe(Engine::ComponentDescription<LevelLabelUI>& description) {
    description.Field("_text", &LevelLabelUI::_text).Required();
}

}  // namespace Volley
