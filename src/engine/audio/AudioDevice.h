#pragma once
// The audio module: clips, sources (components), the mixer with its decibel
// parameters, and the device that plays them.
//
// AudioDevice opens the platform's audio output for as long as it lives. Its
// owner names it in the engine context, where the sources of that context's
// scenes find it, and keeps it alive longer than those scenes. Headless runs
// ask for the silent "dummy" output, which plays in real time without a sound
// card. When no output can be opened at all, the device is a null device:
// every call is accepted and nothing plays. The platform has one output: one
// output device is open at a time, and a second one made while another is
// open is a null device. Offline devices (below) touch no output, so each
// context may have its own.
//
// Voices are the device's playback channels. A source asks for one per clip
// it plays; when all are busy the new sound is dropped.
//
// Every voice is mixed by our own mixer, whatever the output: the platform's
// audio thread pulls the mix through the device, so a window follows pitch (a
// voice's own and its group's: slow motion lowers what plays) exactly as the
// offline mix does. An offline device mixes in memory instead: nothing
// reaches a sound card, and Mix renders what would be heard, as many samples
// as asked, so a headless run can write its sound to a file frame by frame.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

class AudioClip;
class AudioSource;

class AudioDevice {
public:
    struct Options {
        // Use the silent output that needs no sound card.
        bool Headless = false;
        // An output driver by name; empty means the platform's choice.
        std::string Driver;
        int Voices = 32;
        int Frequency = 44100;
        // Mix in memory (see above); takes precedence over Headless.
        bool Offline = false;
    };

    // A played sound; stays valid (and reads as stopped) after the voice is reused.
    struct Voice {
        int Channel = -1;
        std::uint32_t Generation = 0;
        bool IsValid() const { return Channel >= 0; }
    };

    AudioDevice() : AudioDevice(Options{}) {}
    explicit AudioDevice(const Options& options);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return _open; }
    bool IsOffline() const { return _offline; }
    // Samples per second of the output, or of the offline mix.
    int Frequency() const { return _frequency; }
    // The output in use ("dummy" when headless); empty for the null device.
    const std::string& DriverName() const { return _driver; }
    AudioMixer& Mixer() { return _mixer; }

    // The voice plays at volume × scale × the group's level, each 0..1; the
    // owner's volume can change later, the scale stays. An invalid voice when
    // nothing can play (null device, silent clip, every voice busy).
    Voice Play(const AudioClip& clip, const AudioSource* owner, AudioGroup group, float volume, float scale,
               bool loop);
    void Stop(Voice voice);
    void StopAll(const AudioSource* owner);
    bool IsPlaying(Voice voice) const;
    int PlayingVoices(const AudioSource* owner) const;
    void SetVolume(const AudioSource* owner, float volume);
    // 0..1 as sent to the output, after the group's level.
    float OutputVolume(Voice voice) const;
    // Playback rate factors (1: as recorded): each voice of the owner, and
    // every voice of the group.
    void SetPitch(const AudioSource* owner, float pitch);
    void SetGroupPitch(AudioGroup group, float pitch);
    float GroupPitch(AudioGroup group) const { return _groupPitch[static_cast<int>(group)]; }

    // Offline only: replaces `out` with the next out.size() samples of the
    // mix (mono, -1..1 before clipping). Allocates nothing. An output device
    // mixes on its own, as its audio thread asks.
    void Mix(std::span<float> out);

private:
    struct Channel {
        const AudioSource* Owner = nullptr;
        AudioGroup Group = AudioGroup::Sound;
        float Volume = 1.0f;
        float Scale = 1.0f;  // a one-shot's own scale, kept when the source's volume changes
        std::uint32_t Generation = 0;
        float Pitch = 1.0f;
        // What the channel plays; null when it is free.
        const AudioClip* Clip = nullptr;
        double Position = 0.0;
        bool Loop = false;
        // Expires when the clip is freed, which ends the voice.
        std::weak_ptr<const AudioClip> Life;
    };

    // The channel plays a clip that still exists.
    static bool Sounding(const Channel& channel) {
        return channel.Clip != nullptr && !channel.Life.expired();
    }

    // The audio thread's entry: fills the output buffer with the mix.
    static void OutputCallback(void* device, std::uint8_t* stream, int bytes);
    void MixChannels(std::span<float> out);
    void Halt(int index);
    // Copies the mixer's group levels for the mixing thread.
    void LevelGroups();
    // Held by the audio thread while it mixes and by every call that changes
    // or reads the voices; an offline device has no second thread, but
    // locking costs nothing measurable there.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(_lock); }

    AudioMixer _mixer;
    std::vector<Channel> _channels;
    std::string _driver;
    std::array<float, 2> _groupPitch{1.0f, 1.0f};
    std::array<float, 2> _groupVolume{1.0f, 1.0f};
    mutable std::mutex _lock;
    int _frequency = 0;
    bool _open = false;
    bool _offline = false;
    // An output device is open.
    static inline bool s_anyOpen = false;
};

}  // namespace Engine
