#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace Engine {

namespace {

// An output device to decode files into; the offline mixer cannot decode.
bool CanDecode(const AudioDevice* device) {
    return device != nullptr && device->IsOpen() && !device->IsOffline();
}

}  // namespace

AudioClip::AudioClip(std::string name, float length) : _name(std::move(name)), _length(length) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, const AudioDevice* device) {
    if (!CanDecode(device)) {
        // Nothing to decode into; still report a missing file as content error.
        if (!std::ifstream(path, std::ios::binary)) {
            throw std::runtime_error(path + ": cannot open sound file");
        }
        return std::shared_ptr<AudioClip>(new AudioClip(path, 0.0f));
    }
    // Decoded into the device's format, which is ours: mono floats at its rate.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        throw std::runtime_error(path + ": cannot load sound: " + Mix_GetError());
    }
    const int rate = device->Frequency();
    const auto* first = reinterpret_cast<const float*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(float);
    auto clip = std::shared_ptr<AudioClip>(
        new AudioClip(path, static_cast<float>(count) / static_cast<float>(std::max(1, rate))));
    clip->_samples.assign(first, first + count);
    clip->_sampleRate = rate;
    Mix_FreeChunk(chunk);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples,
                                                  int sampleRate) {
    float length =
        sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), length));
    if (sampleRate > 0) {
        clip->_samples.assign(samples.begin(), samples.end());
        clip->_sampleRate = sampleRate;
    }
    return clip;
}

}  // namespace Engine
