/*
 * Keeps two named decibel levels and turns them into the linear factors that voices are multiplied
 * by. SetFloat clamps and stores a level and then runs the callback; GroupVolume converts on each
 * request, so no linear value is cached that could go stale.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

AudioMixer::AudioMixer(std::function<void()> onChanged)
    : _parameters{{{"MusicVolume", AudioGroup::Music, 0.0f}, {"SoundVolume", AudioGroup::Sound, 0.0f}}},
      _onChanged(std::move(onChanged)) {}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    for (Parameter& parameter : _parameters) {
        if (parameter.Name == name) {
            parameter.Decibels = std::clamp(decibels, SilenceDecibels, MaximumDecibels);
            // The level is stored first, so a callback that asks GroupVolume already gets the new
            // value.
            if (_onChanged) {
                _onChanged();
            }
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.Name == name) {
            decibels = parameter.Decibels;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupVolume(AudioGroup group) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.Group == group) {
            // A parameter at +6 dB converts to about 2.0 and is cut to 1 here, while GetFloat
            // still reports 6.
            return std::min(1.0f, DecibelsToLinear(parameter.Decibels));
        }
    }
    return 1.0f;
}

float AudioMixer::DecibelsToLinear(float decibels) {
    if (decibels <= SilenceDecibels) {
        return 0.0f;  // 10^-4 would still be faintly audible on headphones
    }
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace Engine
