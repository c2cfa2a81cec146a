/*
 * Pulls samples from the device frame by frame and appends them to a WAV file. The constructor
 * writes a header with a data size of zero to reserve its place, and Close goes back to overwrite
 * it once the length is known. A null file handle means the recording is over, so later calls of
 * RecordFrame and Close do nothing. The device must outlive the recorder, because Close, which the
 * destructor also runs, asks it for its frequency.
 */
#include "engine/audio/WavRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>

#include "engine/audio/AudioDevice.h"

namespace Engine {

namespace {

constexpr std::size_t HeaderBytes = 44;

// Writes the lowest byte first, whatever the machine's own order: 44100 (hex AC44) in 4 bytes
// becomes 44 AC 00 00.
void Put(std::array<std::uint8_t, HeaderBytes>& header, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        header[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::array<std::uint8_t, HeaderBytes> Header(int sampleRate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, HeaderBytes> header{};
    auto tag = [&header](std::size_t at, const char* text) {
        std::copy(text, text + 4, header.begin() + at);
    };
    tag(0, "RIFF");
    // This size leaves out the tag and the size field itself, so it counts 44 - 8 = 36 header
    // bytes plus the data.
    Put(header, 4, 36 + dataBytes, 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    Put(header, 16, 16, 4);  // format chunk size
    Put(header, 20, 1, 2);   // PCM
    Put(header, 22, 1, 2);   // mono
    Put(header, 24, static_cast<std::uint32_t>(sampleRate), 4);
    Put(header, 28, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    Put(header, 32, 2, 2);                                           // bytes per frame
    Put(header, 34, 16, 2);                                          // bits per sample
    tag(36, "data");
    Put(header, 40, dataBytes, 4);
    return header;
}

}  // namespace

WavRecorder::WavRecorder(const std::filesystem::path& file, AudioDevice& device)
    : _device(device), _path(file) {
    // Checked before the file is opened, since opening for writing would empty an existing file.
    if (!device.IsOffline()) {
        throw std::invalid_argument("a sound file is recorded from an offline audio device");
    }
    _file = std::fopen(file.c_str(), "wb");
    if (_file == nullptr) {
        throw std::runtime_error(file.string() + ": cannot write the sound file");
    }
    auto header = Header(device.Frequency(), 0);
    std::fwrite(header.data(), 1, header.size(), _file);
    // The extra sample is for frames that carry a remainder: at 11025 Hz a frame holds 183 or 184
    // samples.
    const auto most = static_cast<std::size_t>(device.Frequency() / FramesPerSecond + 1);
    _mix.resize(most);
    _pcm.resize(most);
}

WavRecorder::~WavRecorder() {
    Close();
}

void WavRecorder::RecordFrame() {
    if (_file == nullptr) {
        return;
    }
    const std::int64_t rate = _device.Frequency();
    // Computed from the frame count, not by adding rounded lengths, so rounding errors do not
    // build up: at 11025 Hz the first four frames end at 183, 367, 551 and 735.
    const std::int64_t end = (_frames + 1) * rate / FramesPerSecond;
    const auto count = static_cast<std::size_t>(end - _samples);
    std::span<float> mix(_mix.data(), count);
    _device.Mix(mix);
    for (std::size_t i = 0; i < count; ++i) {
        _pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    }
    // WAV samples are little-endian, as on every machine we build for.
    std::fwrite(_pcm.data(), sizeof(std::int16_t), count, _file);
    _samples = end;
    ++_frames;
}

void WavRecorder::Close() {
    if (_file == nullptr) {
        return;
    }
    auto header = Header(_device.Frequency(), static_cast<std::uint32_t>(_samples * 2));
    std::fseek(_file, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), _file);
    // The error flag also covers earlier writes, which RecordFrame does not check. It must be read
    // before fclose, which ends the use of the handle.
    bool failed = std::ferror(_file) != 0;
    failed = std::fclose(_file) != 0 || failed;
    _file = nullptr;
    if (failed) {
        std::fprintf(stderr, "volley: warning: %s: the sound file could not be written completely\n",
                     _path.c_str());
    }
}

}  // namespace Engine
