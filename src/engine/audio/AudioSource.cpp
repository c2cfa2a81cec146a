/*
 * Passes playback requests on to the audio device, which is looked up in the engine context on
 * each call, and names the source itself as the owner of its voices. Only the voice started by
 * Play is remembered; one-shots are reached through the owner pointer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"

namespace Engine {

AudioDevice* AudioSource::Device() const {
    return GetContext().Find<AudioDevice>();
}

AudioSource::~AudioSource() {
    // The device keeps a pointer to this source for each voice it owns.
    if (AudioDevice* device = Device()) {
        device->StopAll(this);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* device = Device()) {
        device->SetVolume(this, _volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(0.0f, pitch);
    if (AudioDevice* device = Device()) {
        device->SetPitch(this, _pitch);
    }
}

void AudioSource::Play() {
    AudioDevice* device = Device();
    if (device == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // Only the clip's previous voice is stopped, so one-shots go on. Clearing the handle matters
    // when no clip is set, since nothing below would replace it.
    device->Stop(_voice);
    _voice = {};
    if (_clip) {
        _voice = device->Play(*_clip, this, _group, _volume, 1.0f, _loop);
        device->SetPitch(this, _pitch);
    }
}

void AudioSource::Stop() {
    if (AudioDevice* device = Device()) {
        device->StopAll(this);
    }
    _voice = {};
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    AudioDevice* device = Device();
    if (device != nullptr && IsActiveAndEnabled()) {
        (void)device->Play(clip, this, _group, _volume, volumeScale, false);
        // The device's Play takes no pitch, so it is set afterwards for the whole source.
        device->SetPitch(this, _pitch);
    }
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = Device();
    return device != nullptr && device->IsPlaying(_voice);
}

int AudioSource::PlayingVoices() const {
    AudioDevice* device = Device();
    return device != nullptr ? device->PlayingVoices(this) : 0;
}

}  // namespace Engine
