#pragma once
// AudioClip: a sound held in memory as mono samples, which is what the
// device's mixer plays. Clips are shared by the sources that play them;
// freeing a clip silences any voice still playing it, on whichever device (a
// voice holds its clip weakly). A file is decoded into the format of the
// output device it is loaded for; without one (no device, or an offline one)
// a loaded file is silent, with length 0, but keeps its name. Generated clips
// always keep their samples.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioDevice;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // A WAV or OGG file, for `device` (may be null). Throws std::runtime_error
    // naming the file when it cannot be read or decoded.
    static std::shared_ptr<AudioClip> Load(const std::string& path, const AudioDevice* device);
    // Mono samples in -1..1 at `sampleRate` samples per second.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples,
                                                  int sampleRate);

    ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds; 0 for a file loaded while no device was open.
    float Length() const { return _length; }

private:
    friend class AudioDevice;

    AudioClip(std::string name, float length);

    std::string _name;
    float _length;
    std::vector<float> _samples;  // empty when silent
    int _sampleRate = 0;
};

}  // namespace Engine
