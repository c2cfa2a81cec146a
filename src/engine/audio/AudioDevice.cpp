/*
 * Mixes a fixed set of voices into one mono float stream, pulled by SDL's audio thread through
 * OutputCallback or, offline, by the caller through Mix. Play claims a free channel and returns
 * its index with a generation number; later calls compare that number, so a handle to a reused
 * channel reads as stopped. Channels and group levels are shared with the audio thread under
 * _lock. MixChannels and Halt expect the caller to hold it, and it is not recursive, so methods
 * that lock must not be called while holding it.
 */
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
    // Headless wins over a named driver. Otherwise the returned pointer borrows from `options`,
    // which must outlive its use.
    if (options.Headless) {
        return "dummy";
    }
    return options.Driver.empty() ? nullptr : options.Driver.c_str();
}

// On failure it undoes what it had started, so the caller has nothing to close after false.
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
    // Mono floats, as our mixer makes them; the platform converts to what
    // the sound card wants.
    if (Mix_OpenAudioDevice(options.Frequency, AUDIO_F32SYS, 1, BufferFrames, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// The mixer gets LevelGroups as its callback. The body also calls it once for the starting levels,
// when _lock exists; it is declared after _mixer and so is built later.
AudioDevice::AudioDevice(const Options& options) : _mixer([this] { LevelGroups(); }) {
    LevelGroups();
    if (options.Offline) {
        _offline = true;
        _frequency = std::max(1, options.Frequency);
        _driver = "offline";
    } else if (!s_anyOpen && OpenOutput(options)) {
        _driver = SDL_GetCurrentAudioDriver();
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // The rate actually in use is read back, because MixChannels derives each voice's step
        // from it.
        Mix_QuerySpec(&frequency, &format, &channels);
        _frequency = frequency;
    } else {
        return;
    }
    _open = true;
    s_anyOpen = s_anyOpen || !_offline;
    // At least one voice. Sized before the hook is set, since the audio thread may call in from
    // then on, and never resized afterwards.
    _channels.resize(static_cast<std::size_t>(std::max(1, options.Voices)));
    if (!_offline) {
        // The platform's own channels stay unused: every voice is ours.
        Mix_AllocateChannels(0);
        Mix_HookMusic(&AudioDevice::OutputCallback, this);
    }
}

AudioDevice::~AudioDevice() {
    // A null or offline device never claimed the output, so it must not clear the flag or shut
    // down audio that another device is using.
    if (!_open || _offline) {
        return;
    }
    s_anyOpen = false;
    // Unhooked first, so the audio thread stops calling into this object before the output closes.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::OutputCallback(void* device, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<AudioDevice*>(device);
    // The size comes in bytes: 4096 bytes are 1024 samples.
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    auto lock = self.Lock();
    self.MixChannels(out);
}

// Generation is kept, so that the next Play counts on from it and old handles cannot match the new
// sound.
void AudioDevice::Halt(int index) {
    _channels[index].Clip = nullptr;
    _channels[index].Owner = nullptr;
    _channels[index].Life.reset();
}

AudioDevice::Voice AudioDevice::Play(const AudioClip& clip, const AudioSource* owner, AudioGroup group,
                                     float volume, float scale, bool loop) {
    if (!_open || clip._samples.empty()) {
        return {};
    }
    auto lock = Lock();
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        Channel& channel = _channels[i];
        // A channel whose clip was freed counts as free here, even before the mixer has halted it.
        if (Sounding(channel)) {
            continue;
        }
        // The old generation is read before the channel is overwritten: if channel 3 was at 4, the
        // new voice is {3, 5} and the handle {3, 4} no longer matches. The clip must be owned by a
        // shared_ptr, as its factories ensure, or Life would be expired from the start.
        channel = Channel{owner,
                          group,
                          std::clamp(volume, 0.0f, 1.0f),
                          std::clamp(scale, 0.0f, 1.0f),
                          channel.Generation + 1,
                          1.0f,
                          &clip,
                          0.0,
                          loop,
                          clip.weak_from_this()};
        return Voice{i, channel.Generation};
    }
    return {};
}

bool AudioDevice::IsPlaying(Voice voice) const {
    if (!_open || !voice.IsValid() || voice.Channel >= static_cast<int>(_channels.size())) {
        return false;
    }
    auto lock = Lock();
    const Channel& channel = _channels[voice.Channel];
    return channel.Generation == voice.Generation && Sounding(channel);
}

void AudioDevice::Stop(Voice voice) {
    // IsPlaying takes and releases the lock itself, so it has to run before Lock below.
    if (!IsPlaying(voice)) {
        return;
    }
    auto lock = Lock();
    // Checked again because the channel may have been reused between the two locks.
    if (_channels[voice.Channel].Generation == voice.Generation) {
        Halt(voice.Channel);
    }
}

void AudioDevice::StopAll(const AudioSource* owner) {
    auto lock = Lock();
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        if (_channels[i].Owner == owner) {
            Halt(i);
        }
    }
}

int AudioDevice::PlayingVoices(const AudioSource* owner) const {
    auto lock = Lock();
    int count = 0;
    for (const Channel& channel : _channels) {
        if (channel.Owner == owner && Sounding(channel)) {
            ++count;
        }
    }
    return count;
}

void AudioDevice::SetVolume(const AudioSource* owner, float volume) {
    auto lock = Lock();
    for (Channel& channel : _channels) {
        if (channel.Owner == owner) {
            channel.Volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
}

// Reaches only voices that exist now: Play starts each new voice at pitch 1. Negative values
// become 0, which holds the voice in place, still counted as playing.
void AudioDevice::SetPitch(const AudioSource* owner, float pitch) {
    auto lock = Lock();
    for (Channel& channel : _channels) {
        if (channel.Owner == owner) {
            channel.Pitch = std::max(0.0f, pitch);
        }
    }
}

// Unlike a voice's own pitch, this stays in force for voices started later.
void AudioDevice::SetGroupPitch(AudioGroup group, float pitch) {
    auto lock = Lock();
    _groupPitch[static_cast<int>(group)] = std::max(0.0f, pitch);
}

void AudioDevice::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // An output device returns silence and leaves its voices where they are; its audio thread is
    // the one that advances them.
    if (!_offline) {
        return;
    }
    auto lock = Lock();
    MixChannels(out);
}

void AudioDevice::MixChannels(std::span<float> out) {
    // Cleared here too, because OutputCallback comes straight to this method and the voices below
    // add to what is in the buffer.
    std::fill(out.begin(), out.end(), 0.0f);
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        Channel& channel = _channels[i];
        if (channel.Clip == nullptr) {
            continue;
        }
        // Held while it is mixed; a clip freed since the last mix ends its voice.
        std::shared_ptr<const AudioClip> clip = channel.Life.lock();
        if (!clip) {
            Halt(i);
            continue;
        }
        const std::vector<float>& samples = clip->_samples;
        const auto size = static_cast<double>(samples.size());
        const float gain = channel.Volume * channel.Scale * _groupVolume[static_cast<int>(channel.Group)];
        // Clip samples to advance per output sample. A 22050 Hz clip on a 44100 Hz output moves
        // 0.5 at pitch 1, and 0.25 when its group's pitch is 0.5.
        const double rate = static_cast<double>(clip->_sampleRate) / _frequency * channel.Pitch *
                            _groupPitch[static_cast<int>(channel.Group)];
        for (float& sample : out) {
            // Tested before reading, so a voice that ends exactly with the buffer is halted in the
            // next mix. The local `clip` keeps the samples alive after Halt.
            if (channel.Position >= size) {
                if (!channel.Loop) {
                    Halt(i);
                    break;
                }
                // Keeps the overshoot so that the loop stays in time: with 100 samples, position
                // 101.5 becomes 1.5. Play refuses empty clips, so size is not 0.
                channel.Position = std::fmod(channel.Position, size);
            }
            // Linear interpolation between neighbours; a loop's last sample
            // leads back to its first.
            auto index = static_cast<std::size_t>(channel.Position);
            double fraction = channel.Position - static_cast<double>(index);
            // Position 2.25 between samples 0.4 and 0.8 gives 0.4 + 0.4 × 0.25 = 0.5. The last
            // sample of a one-shot has no neighbour and is paired with itself.
            std::size_t next = index + 1 < samples.size() ? index + 1 : (channel.Loop ? 0 : index);
            double value = samples[index] + (samples[next] - samples[index]) * fraction;
            sample += static_cast<float>(value) * gain;
            channel.Position += rate;
        }
    }
}

float AudioDevice::OutputVolume(Voice voice) const {
    if (!IsPlaying(voice)) {
        return 0.0f;
    }
    auto lock = Lock();
    const Channel& channel = _channels[voice.Channel];
    // The same product as the gain in MixChannels; change the two together.
    return channel.Volume * channel.Scale * _groupVolume[static_cast<int>(channel.Group)];
}

// Takes the lock, so it must not be called while holding it. The mixing thread reads these copies
// instead of asking the mixer. A new group needs an entry in this list and room in both per-group
// arrays.
void AudioDevice::LevelGroups() {
    auto lock = Lock();
    for (AudioGroup group : {AudioGroup::Sound, AudioGroup::Music}) {
        _groupVolume[static_cast<int>(group)] = _mixer.GroupVolume(group);
    }
}

}  // namespace Engine
