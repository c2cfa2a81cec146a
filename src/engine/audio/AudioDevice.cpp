#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

// Frames per mixing buffer: about 23 ms at 44.1 kHz, short enough for shots
// to feel immediate on a phone.
constexpr int BufferFrames = 1024;

// The output driver wanted, or null for the platform's choice.
const char* WantedDriver(const AudioDevice::Options& options) {
    if (options.Headless) {
        return "dummy";
    }
    return options.Driver.empty() ? nullptr : options.Driver.c_str();
}

bool OpenOutput(const AudioDevice::Options& options) {
    const char* driver = WantedDriver(options);
    if (driver != nullptr) {
        // Set for this program only, overriding the user's environment; reset
        // once read so that later devices choose again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!initialised) {
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder; a missing OGG one fails at load time
    if (Mix_OpenAudio(options.Frequency, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, BufferFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

AudioDevice::AudioDevice(const Options& options) : _mixer([this] { LevelAll(); }) {
    if (s_anyOpen) {
        return;
    }
    if (options.Offline) {
        _offline = true;
        _frequency = std::max(1, options.Frequency);
        _driver = "offline";
    } else if (OpenOutput(options)) {
        _driver = SDL_GetCurrentAudioDriver();
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        _frequency = frequency;
    } else {
        return;
    }
    _open = true;
    s_anyOpen = true;
    int voices = std::max(1, options.Voices);
    _channels.resize(static_cast<std::size_t>(_offline ? voices : Mix_AllocateChannels(voices)));
}

AudioDevice::~AudioDevice() {
    if (!_open) {
        return;
    }
    s_anyOpen = false;
    if (_offline) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::ChannelPlaying(int index) const {
    if (_offline) {
        return _channels[index].Clip != nullptr;
    }
    return Mix_Playing(index) != 0;
}

void AudioDevice::Halt(int index) {
    if (!_offline) {
        Mix_HaltChannel(index);
    }
    _channels[index].Clip = nullptr;
    _channels[index].Owner = nullptr;
}

AudioDevice::Voice AudioDevice::Play(const AudioClip& clip, const AudioSource* owner, AudioGroup group,
                                     float volume, float scale, bool loop) {
    if (!_open || (_offline ? clip._samples.empty() : clip._chunk == nullptr)) {
        return {};
    }
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (ChannelPlaying(i)) {
            continue;
        }
        Channel& channel = _channels[i];
        channel = Channel{owner,
                          group,
                          std::clamp(volume, 0.0f, 1.0f),
                          std::clamp(scale, 0.0f, 1.0f),
                          channel.Generation + 1,
                          1.0f,
                          nullptr,
                          0.0,
                          loop};
        if (_offline) {
            channel.Clip = &clip;
            return Voice{i, channel.Generation};
        }
        // Levelled before it starts, so the first samples are already right.
        Level(i);
        if (Mix_PlayChannel(i, clip._chunk, loop ? -1 : 0) != i) {
            channel.Owner = nullptr;
            return {};
        }
        return Voice{i, channel.Generation};
    }
    return {};
}

bool AudioDevice::IsPlaying(Voice voice) const {
    return _open && voice.IsValid() && voice.Channel < static_cast<int>(_channels.size()) &&
           _channels[voice.Channel].Generation == voice.Generation && ChannelPlaying(voice.Channel);
}

void AudioDevice::Stop(Voice voice) {
    if (IsPlaying(voice)) {
        Halt(voice.Channel);
    }
}

void AudioDevice::StopAll(const AudioSource* owner) {
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner == owner) {
            Halt(i);
        }
    }
}

int AudioDevice::PlayingVoices(const AudioSource* owner) const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner == owner && ChannelPlaying(i)) {
            ++count;
        }
    }
    return count;
}

void AudioDevice::SetVolume(const AudioSource* owner, float volume) {
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner == owner) {
            _channels[i].Volume = std::clamp(volume, 0.0f, 1.0f);
            Level(i);
        }
    }
}

void AudioDevice::SetPitch(const AudioSource* owner, float pitch) {
    for (Channel& channel : _channels) {
        if (channel.Owner == owner) {
            channel.Pitch = std::max(0.0f, pitch);
        }
    }
}

void AudioDevice::SetGroupPitch(AudioGroup group, float pitch) {
    _groupPitch[static_cast<int>(group)] = std::max(0.0f, pitch);
}

void AudioDevice::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (!_offline) {
        return;
    }
    for (Channel& channel : _channels) {
        if (channel.Clip == nullptr) {
            continue;
        }
        const std::vector<float>& samples = channel.Clip->_samples;
        const auto size = static_cast<double>(samples.size());
        const float gain = channel.Volume * channel.Scale * _mixer.GroupVolume(channel.Group);
        const double rate = static_cast<double>(channel.Clip->_sampleRate) / _frequency * channel.Pitch *
                            _groupPitch[static_cast<int>(channel.Group)];
        for (float& sample : out) {
            if (channel.Position >= size) {
                if (!channel.Loop) {
                    channel.Clip = nullptr;
                    channel.Owner = nullptr;
                    break;
                }
                channel.Position = std::fmod(channel.Position, size);
            }
            // Linear interpolation between neighbours; a loop's last sample
            // leads back to its first.
            auto index = static_cast<std::size_t>(channel.Position);
            double fraction = channel.Position - static_cast<double>(index);
            std::size_t next = index + 1 < samples.size() ? index + 1 : (channel.Loop ? 0 : index);
            double value = samples[index] + (samples[next] - samples[index]) * fraction;
            sample += static_cast<float>(value) * gain;
            channel.Position += rate;
        }
    }
}

void AudioDevice::Forget(const AudioClip& clip) {
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Clip == &clip) {
            Halt(i);
        }
    }
}

float AudioDevice::OutputVolume(Voice voice) const {
    if (!IsPlaying(voice)) {
        return 0.0f;
    }
    if (_offline) {
        const Channel& channel = _channels[voice.Channel];
        return channel.Volume * channel.Scale * _mixer.GroupVolume(channel.Group);
    }
    return static_cast<float>(Mix_Volume(voice.Channel, -1)) / MIX_MAX_VOLUME;
}

void AudioDevice::Level(int index) const {
    if (_offline) {
        return;  // the offline mixer reads the levels as it mixes
    }
    const Channel& channel = _channels[index];
    float level = channel.Volume * channel.Scale * _mixer.GroupVolume(channel.Group);
    Mix_Volume(index, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void AudioDevice::LevelAll() const {
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner != nullptr) {
            Level(i);
        }
    }
}

}  // namespace Engine
