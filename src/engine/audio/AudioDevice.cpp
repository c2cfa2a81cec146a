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
    if (s_anyOpen || !OpenOutput(options)) {
        return;
    }
    _open = true;
    s_anyOpen = true;
    _driver = SDL_GetCurrentAudioDriver();
    _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::max(1, options.Voices))));
}

AudioDevice::~AudioDevice() {
    if (!_open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_anyOpen = false;
}

AudioDevice::Voice AudioDevice::Play(const AudioClip& clip, const AudioSource* owner, AudioGroup group,
                                     float volume, float scale, bool loop) {
    if (!_open || clip._chunk == nullptr) {
        return {};
    }
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (Mix_Playing(i) != 0) {
            continue;
        }
        Channel& channel = _channels[i];
        channel = Channel{owner, group, std::clamp(volume, 0.0f, 1.0f), std::clamp(scale, 0.0f, 1.0f),
                          channel.Generation + 1};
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
           _channels[voice.Channel].Generation == voice.Generation && Mix_Playing(voice.Channel) != 0;
}

void AudioDevice::Stop(Voice voice) {
    if (IsPlaying(voice)) {
        Mix_HaltChannel(voice.Channel);
        _channels[voice.Channel].Owner = nullptr;
    }
}

void AudioDevice::StopAll(const AudioSource* owner) {
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner == owner) {
            Mix_HaltChannel(i);
            _channels[i].Owner = nullptr;
        }
    }
}

int AudioDevice::PlayingVoices(const AudioSource* owner) const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner == owner && Mix_Playing(i) != 0) {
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

float AudioDevice::OutputVolume(Voice voice) const {
    if (!IsPlaying(voice)) {
        return 0.0f;
    }
    return static_cast<float>(Mix_Volume(voice.Channel, -1)) / MIX_MAX_VOLUME;
}

void AudioDevice::Level(int index) const {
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
