#pragma once
// Plays music on one source and overlapping sound effects on another; the
// bound settings mute or unmute the mixer's "MusicVolume" and "SoundVolume"
// channels (0 dB on, -80 dB off). Muted music keeps playing silently.
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "framework/audio/IAudioService.h"

namespace Gantry {

class AudioService final : public Engine::Component, public IAudioService {
public:
    static constexpr float OnDecibels = 0.0f;
    static constexpr float OffDecibels = -80.0f;

    // The authored mixer and sources.
    void SetReferences(Engine::AudioMixer& mixer, Engine::AudioSource& musicSource,
                       Engine::AudioSource& soundSource) {
        this->mixer = &mixer;
        _musicSource = &musicSource;
        _soundSource = &soundSource;
    }

    void BindMusic(const Engine::IReadOnlyReactiveProperty<bool>& musicProperty) override;
    void BindSound(const Engine::IReadOnlyReactiveProperty<bool>& soundProperty) override;
    void PlayMusic(std::shared_ptr<const Engine::AudioClip> clip, float volume) override;
    void PlaySound(const Engine::AudioClip& clip, float volume) override;

private:
    void ToggleMusic(bool isOn) { mixer->SetFloat(_musicVolumeID, isOn ? OnDecibels : OffDecibels); }
    void ToggleSound(bool isOn) { mixer->SetFloat(_soundVolumeID, isOn ? OnDecibels : OffDecibels); }

    Engine::AudioMixer* mixer = nullptr;
    Engine::AudioSource* _musicSource = nullptr;
    Engine::AudioSource* _soundSource = nullptr;
    Engine::Subscription _musicDisposable;
    Engine::Subscription _soundDisposable;
    std::string _musicVolumeID = "MusicVolume";
    std::string _soundVolumeID = "SoundVolume";
};

}  // namespace Gantry
