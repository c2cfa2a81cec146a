#pragma once
// AudioClip: a sound held in memory as mono samples, which is what the
// device's mixer plays. Clips are shared by the sources that play them;
// freeing a clip silences any voice still playing it. A file is decoded by the
// output device that is current when it loads; without one (no device, or an
// offline one) a loaded file is silent, with length 0, but keeps its name.
// Generated clips always keep their samples.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // A WAV or OGG file. Throws std::runtime_error naming the file when it
    // cannot be read or decoded.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Mono samples in -1..1 at `sampleRate` samples per second.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples,
                                                  int sampleRate);

    ~AudioClip();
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
