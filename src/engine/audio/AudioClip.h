#pragma once
// AudioClip: a sound decoded into memory in the format of the audio device
// that was current when it was made (a generated clip also keeps its samples,
// which is what an offline device mixes). Clips are shared by the sources that play
// them; freeing a clip silences any voice still playing it. Without an open
// device a clip is silent but keeps its name and, when generated, its length.
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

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

    AudioClip(std::string name, Mix_Chunk* chunk, float length);

    std::string _name;
    Mix_Chunk* _chunk;  // null when silent
    float _length;
    // A generated clip keeps its samples for the offline mixer.
    std::vector<float> _samples;
    int _sampleRate = 0;
};

}  // namespace Engine
