#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Gantry {

// Music and one-shot sounds, with the two channels switched by settings.
class IAudioService {
public:
    virtual ~IAudioService() = default;
    virtual void BindMusic(const Engine::IReadOnlyReactiveProperty<bool>& musicProperty) = 0;
    virtual void BindSound(const Engine::IReadOnlyReactiveProperty<bool>& soundProperty) = 0;
    virtual void PlayMusic(std::shared_ptr<const Engine::AudioClip> clip, float volume) = 0;
    virtual void PlaySound(const Engine::AudioClip& clip, float volume) = 0;
};

}  // namespace Gantry
