#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/audio/IAudioService.h"

namespace Gantry {

// Interchangeable variants of one sound; each play picks one at random with a
// volume drawn from the range.
struct AudioSound {
    std::vector<std::shared_ptr<const Engine::AudioClip>> _clips;
    Engine::Vector2 _minMaxVolume{1.0f, 1.0f};

    void Play(IAudioService& audioService) const {
        if (_clips.empty()) {
            return;
        }
        auto& random = Engine::Random::Shared();
        const auto& clip = _clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(_clips.size())))];
        float volume = random.Range(_minMaxVolume.x, _minMaxVolume.y);
        audioService.PlaySound(*clip, volume);
    }
};

}  // namespace Gantry
