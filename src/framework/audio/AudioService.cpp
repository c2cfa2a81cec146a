/*
 * Routes music and effects to their own sources and keeps one subscription per setting, so binding
 * again replaces the earlier property. SetReferences must come before playing or binding, because
 * the mixer and source pointers start out null.
 */
#include "framework/audio/AudioService.h"

namespace Gantry {

void AudioService::BindMusic(const Engine::IReadOnlyReactiveProperty<bool>& musicProperty) {
    _musicDisposable.Dispose();
    _musicDisposable = musicProperty.Subscribe([this](const bool& isOn) { ToggleMusic(isOn); });
}

void AudioService::BindSound(const Engine::IReadOnlyReactiveProperty<bool>& soundProperty) {
    _soundDisposable.Dispose();
    _soundDisposable = soundProperty.Subscribe([this](const bool& isOn) { ToggleSound(isOn); });
}

void AudioService::PlayMusic(std::shared_ptr<const Engine::AudioClip> clip, float volume) {
    _musicSource->Stop();
    _musicSource->SetClip(std::move(clip));
    _musicSource->SetVolume(volume);
    _musicSource->Play();
}

void AudioService::PlaySound(const Engine::AudioClip& clip, float volume) {
    _soundSource->PlayOneShot(clip, volume);
}

}  // namespace Gantry
