#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

namespace {

// An output device to decode into; the offline mixer needs no chunks.
bool DeviceOpen() {
    return AudioDevice::HasCurrent() && AudioDevice::Current().IsOpen() &&
           !AudioDevice::Current().IsOffline();
}

// Seconds of a chunk in the open device's format.
float ChunkLength(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0) {
        return 0.0f;
    }
    int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return static_cast<float>(chunk.alen) / static_cast<float>(bytesPerFrame * frequency);
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A 16-bit mono WAV image: the mixer's loader converts it to the device's format.
std::vector<std::uint8_t> WavImage(std::span<const float> samples, int sampleRate) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
    tag("RIFF");
    PutLittleEndian(wav, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(wav, 16, 4);  // format chunk size
    PutLittleEndian(wav, 1, 2);   // PCM
    PutLittleEndian(wav, 1, 2);   // mono
    PutLittleEndian(wav, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(wav, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    PutLittleEndian(wav, 2, 2);                                           // bytes per frame
    PutLittleEndian(wav, 16, 2);                                          // bits per sample
    tag("data");
    PutLittleEndian(wav, dataBytes, 4);
    for (float sample : samples) {
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        PutLittleEndian(wav, static_cast<std::uint16_t>(value), 2);
    }
    return wav;
}

}  // namespace

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, float length)
    : _name(std::move(name)), _chunk(chunk), _length(length) {}

AudioClip::~AudioClip() {
    if (AudioDevice::HasCurrent()) {
        AudioDevice::Current().Forget(*this);
    }
    if (_chunk != nullptr) {
        Mix_FreeChunk(_chunk);  // also halts the voices still playing it
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    if (!DeviceOpen()) {
        // Nothing to decode into; still report a missing file as content error.
        if (!std::ifstream(path, std::ios::binary)) {
            throw std::runtime_error(path + ": cannot open sound file");
        }
        return std::shared_ptr<AudioClip>(new AudioClip(path, nullptr, 0.0f));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        throw std::runtime_error(path + ": cannot load sound: " + Mix_GetError());
    }
    return std::shared_ptr<AudioClip>(new AudioClip(path, chunk, ChunkLength(*chunk)));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples,
                                                  int sampleRate) {
    float length =
        sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    Mix_Chunk* chunk = nullptr;
    if (DeviceOpen() && !samples.empty() && sampleRate > 0) {
        std::vector<std::uint8_t> wav = WavImage(samples, sampleRate);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk == nullptr) {
            throw std::runtime_error(name + ": cannot make sound: " + Mix_GetError());
        }
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, length));
    if (sampleRate > 0) {
        clip->_samples.assign(samples.begin(), samples.end());
        clip->_sampleRate = sampleRate;
    }
    return clip;
}

}  // namespace Engine
