/*
 * Connects the settings panel to the stored sound and music settings. A click only writes the
 * storage, and the labels change through their subscriptions to it, so they also follow changes
 * made elsewhere. The subscriptions are tied to this game object because their callbacks use its
 * fields.
 */
#include "flow/SettingsUI.h"

#include "engine/content/ComponentDescription.h"
#include "engine/di/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/GameStorage.h"

namespace Volley {

bool SettingsUI::IsOpen() const {
    return _panel != nullptr && _panel->ActiveSelf();
}

void SettingsUI::Inject(Engine::Container& container) {
    auto& storage = container.Resolve<GameStorage>();
    storage.Sound
        .Subscribe([this](const bool& on) { _soundLabel->SetString(on ? "Sound: On" : "Sound: Off"); })
        .AddTo(GetGameObject());
    storage.Music
        .Subscribe([this](const bool& on) { _musicLabel->SetString(on ? "Music: On" : "Music: Off"); })
        .AddTo(GetGameObject());
    // The panel's own active flag is the only record of open or closed, and IsOpen reads the same
    // flag.
    _gearButton->OnClick()
        .Subscribe([this](const Engine::Unit&) { _panel->SetActive(!_panel->ActiveSelf()); })
        .AddTo(GetGameObject());
    // The capture refers to the GameStorage itself, not to the local name, so it stays valid after
    // Inject returns.
    _soundButton->OnClick()
        .Subscribe([&storage](const Engine::Unit&) { storage.Sound.SetValue(!storage.Sound.Value()); })
        .AddTo(GetGameObject());
    _musicButton->OnClick()
        .Subscribe([&storage](const Engine::Unit&) { storage.Music.SetValue(!storage.Music.Value()); })
        .AddTo(GetGameObject());
}

// Inject uses these pointers without null checks, so all six are required.
void SettingsUI::Describe(Engine::ComponentDescription<SettingsUI>& description) {
    description.Field("_gearButton", &SettingsUI::_gearButton)
        .Required()
        .Field("_panel", &SettingsUI::_panel)
        .Required()
        .Field("_soundButton", &SettingsUI::_soundButton)
        .Required()
        .Field("_soundLabel", &SettingsUI::_soundLabel)
        .Required()
        .Field("_musicButton", &SettingsUI::_musicButton)
        .Required()
        .Field("_musicLabel", &SettingsUI::_musicLabel)
        .Required();
}

}  // namespace Volley
