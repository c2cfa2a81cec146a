/*
 * Pairs a shared clip with its volume; each play hands the service another shared reference, so
 * the same object can be played again.
 */
#pragma once
#include <memory>

#include "framework/audio/IAudioService.h"

namespace Gantry {

// One music clip with its volume (0..1).
class AudioMusic {
public:
    AudioMusic(std::shared_ptr<const Engine::AudioClip> musicClip, float volume)
        : _musicClip(std::move(musicClip)), _volume(volume) {}

    void Play(IAudioService& audioService) const { audioService.PlayMusic(_musicClip, _volume); }

private:
    std::shared_ptr<const Engine::AudioClip> _musicClip;
    float _volume;
};

}  // namespace Gantry
