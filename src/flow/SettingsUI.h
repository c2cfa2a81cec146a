#pragma once
// The settings button (a gear) of the main screen and its panel: the gear
// opens and closes the panel, whose two buttons switch the stored sound and
// music settings; their labels follow the settings.
#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Text;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class SettingsUI final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::Container& container) override;

    static void Describe(Engine::ComponentDescription<SettingsUI>& description);

    Engine::Button* GearButton() const { return _gearButton; }
    Engine::Button* SoundButton() const { return _soundButton; }
    Engine::Button* MusicButton() const { return _musicButton; }
    bool IsOpen() const;

private:
    Engine::Button* _gearButton = nullptr;
    Engine::GameObject* _panel = nullptr;
    Engine::Button* _soundButton = nullptr;
    Engine::Text* _soundLabel = nullptr;
    Engine::Button* _musicButton = nullptr;
    Engine::Text* _musicLabel = nullptr;
};

}  // namespace Volley
