#pragma once
// AudioMixer: the levels of the mixer groups, set through exposed parameters
// in decibels. "MusicVolume" drives the Music group and "SoundVolume" the
// Sound group; both start at 0 dB (full level). -80 dB and below is silence.
// Parameters are clamped to -80..+20 dB; a group's linear level is never
// above 1 (gain above 0 dB is kept but cannot make a voice louder than full).
#include <array>
#include <functional>
#include <string_view>

#include "engine/audio/AudioGroup.h"

namespace Engine {

class AudioMixer {
public:
    static constexpr float SilenceDecibels = -80.0f;
    static constexpr float MaximumDecibels = 20.0f;

    // `onChanged` runs after any level changed (the device re-levels its voices).
    explicit AudioMixer(std::function<void()> onChanged = {});

    // False, and nothing changes, when no parameter has that name.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;

    // 0..1, the level every voice of the group is multiplied by.
    float GroupVolume(AudioGroup group) const;

    // 0 dB gives 1, -6 dB about 0.5; -80 dB and below give exactly 0.
    static float DecibelsToLinear(float decibels);

private:
    struct Parameter {
        std::string_view Name;
        AudioGroup Group;
        float Decibels;
    };

    std::array<Parameter, 2> _parameters;
    std::function<void()> _onChanged;
};

}  // namespace Engine
