#pragma once
// WavRecorder: writes what an offline audio device mixes into a 16-bit mono
// WAV file, one game frame at a time: each frame adds exactly 1/60 s of
// samples (735 at 44.1 kHz; at rates that do not divide by 60 the frames
// share out the remainder so that N frames always hold N/60 s). The header's
// sizes are written when the recorder closes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace Engine {

class AudioDevice;

class WavRecorder {
public:
    static constexpr int FramesPerSecond = 60;

    // Throws std::runtime_error naming the file when it cannot be written,
    // and std::invalid_argument when the device is not offline.
    WavRecorder(const std::filesystem::path& file, AudioDevice& device);
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // Mixes and appends one frame. Allocates nothing.
    void RecordFrame();
    std::int64_t Samples() const { return _samples; }
    // Writes the header's sizes and closes the file; the destructor does it too.
    void Close();

private:
    AudioDevice& _device;
    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    std::vector<float> _mix;
    std::vector<std::int16_t> _pcm;
    std::int64_t _frames = 0;
    std::int64_t _samples = 0;
};

}  // namespace Engine
