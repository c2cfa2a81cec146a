// What a headless run writes with --audio-out: the mix the player would hear.
#include "VolleyRun.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using VolleyRun::RunResult;
using VolleyRun::RunVolley;
namespace fs = std::filesystem;

// The rate divides evenly by 60, so a frame is exactly 735 samples and frame counts turn into
// sample counts without rounding.
constexpr int Rate = 44100;
constexpr int SamplesPerFrame = Rate / 60;

// Stays all zero and empty when ReadWav rejects the file, so a test's own checks on it fail as
// well.
struct Wav {
    std::uint16_t Channels = 0;
    std::uint32_t SampleRate = 0;
    std::uint16_t Bits = 0;
    std::vector<std::int16_t> Samples;
};

// Accepts only the plain layout: a 44-byte header with "data" at byte 36 and the samples right
// after it. A file with another chunk in between is rejected. The failure is non-fatal because a
// function that returns a value cannot use the ASSERT macros.
Wav ReadWav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    // The size test must come first: it keeps the two tag comparisons from reading past the end of
    // a short or missing file.
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 36, bytes.begin() + 40) != "data") {
        ADD_FAILURE() << file << " is not a plain WAV file";
        return wav;
    }
    // WAV numbers are little-endian: the bytes 44 AC (hex) give 0xAC44, which is 44100.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    wav.Channels = u16(22);
    wav.SampleRate = u32(24);
    wav.Bits = u16(34);
    EXPECT_EQ(u32(40), bytes.size() - 44) << "the data size in the header";
    // Two bytes a sample; an odd byte at the end is dropped. The cast brings back the sign, so FF
    // FF becomes -1.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        wav.Samples.push_back(static_cast<std::int16_t>(u16(at)));
    }
    return wav;
}

// Root mean square of each tenth of a second, full scale 1.
std::vector<double> WindowLevels(const std::vector<std::int16_t>& samples) {
    std::vector<double> levels;
    // 4410 samples, which is six frames. A remainder shorter than a window is left out, and input
    // shorter than one gives no levels.
    const std::size_t window = Rate / 10;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // 32768 is the largest 16-bit magnitude, so levels lie between 0 and 1; a constant 16384
        // gives 0.5.
        levels.push_back(std::sqrt(sum / window) / 32768.0);
    }
    return levels;
}

class AudioOut : public VolleyRun::ScratchRun {
protected:
    // Writes the mix into the scratch folder under the name `wav`, so a test can keep two runs
    // side by side. A non-zero exit is recorded but the output is still returned.
    std::string Run(const std::string& arguments, const std::string& wav = "a.wav") {
        std::string command = "--headless --autoplay ";
        command += arguments;
        command += " --audio-out ";
        command += (_dir / wav).string();
        command += " ";
        command += Files();
        RunResult run = RunVolley(command);
        EXPECT_EQ(run.Status, 0) << run.Output;
        return run.Output;
    }
};

}  // namespace

TEST_F(AudioOut, AFrameIsASixtiethOfASecondOfSixteenBitSamples) {
    Run("--frames 300 --seed 1");
    Wav wav = ReadWav(_dir / "a.wav");
    EXPECT_EQ(wav.Channels, 1);
    EXPECT_EQ(wav.SampleRate, static_cast<std::uint32_t>(Rate));
    EXPECT_EQ(wav.Bits, 16);
    // 300 frames of 735 samples make 220500, five seconds; the count holds because there is one
    // channel.
    EXPECT_EQ(wav.Samples.size(), 300u * SamplesPerFrame);
}

TEST_F(AudioOut, ALevelIsSilentUntilTheLaunchAndLoudestInTheBlastAndTheSameForASeed) {
    const std::string output = Run("--levels 1 --seed 1");
    ASSERT_NE(output.find("level 1 (index 0): "), std::string::npos) << output;
    Wav wav = ReadWav(_dir / "a.wav");
    // Whole frames, and at least as long as the level's game time (slow motion
    // makes the frames' time the longer one).
    ASSERT_EQ(wav.Samples.size() % SamplesPerFrame, 0u);
    const double seconds = static_cast<double>(wav.Samples.size()) / Rate;
    // Takes the four characters before the unit: "12.5" as it stands, or " 9.5", whose leading
    // space stod skips.
    const double gameTime = std::stod(output.substr(output.find(" s game time") - 4, 4));
    EXPECT_GE(seconds + 1.0 / 60.0, gameTime) << output;

    // Nothing sounds before the launch: the first sound is some frames in.
    std::size_t first = 0;
    // Silence means samples of exactly zero, not merely quiet ones.
    while (first < wav.Samples.size() && wav.Samples[first] == 0) {
        ++first;
    }
    ASSERT_LT(first, wav.Samples.size()) << "the whole run is silent";
    EXPECT_GE(first, static_cast<std::size_t>(6 * SamplesPerFrame));

    // The blast is the loudest moment, well after the launch and far louder.
    std::vector<double> levels = WindowLevels(wav.Samples);
    // The window that holds the first sound: sample 10000 falls in window 2.
    const std::size_t launch = first / (Rate / 10);
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The strict comparison keeps the earliest window on a tie.
        loudest = levels[i] > levels[loudest] ? i : loudest;
    }
    EXPECT_GT(levels[loudest], 0.2);
    // Five windows are half a second.
    EXPECT_GE(loudest, launch + 5) << "the loudest tenth of a second is the launch, not the blast";
    // The launch window may be mostly silence before the first sound, so the one after it is
    // measured.
    EXPECT_LT(levels[launch + 1], levels[loudest] / 2);

    // The same level again (the win moved the stored level on).
    fs::remove(_dir / "prefs.json");
    Run("--levels 1 --seed 1", "b.wav");
    EXPECT_EQ(ReadWav(_dir / "b.wav").Samples, wav.Samples);
}

TEST_F(AudioOut, WithSoundAndMusicSwitchedOffInThePreferencesTheFileIsSilent) {
    // The temporary stream closes at the end of the statement, so the preferences are on disk
    // before the program starts.
    std::ofstream(_dir / "prefs.json") << R"({"SOUND": 0, "MUSIC": 0})";
    Run("--levels 1 --seed 1");
    Wav wav = ReadWav(_dir / "a.wav");
    // Without this an empty file would pass the comparison below, since it would equal an empty
    // list of zeros.
    ASSERT_GT(wav.Samples.size(), static_cast<std::size_t>(Rate));
    EXPECT_EQ(wav.Samples, std::vector<std::int16_t>(wav.Samples.size(), 0));
}

// Calls RunVolley directly, because Run adds --headless and expects a status of 0.
TEST_F(AudioOut, NeedsAHeadlessRun) {
    std::string command = "--frames 1 --audio-out ";
    command += (_dir / "a.wav").string();
    command += " ";
    command += Files();
    RunResult run = RunVolley(command);
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find("--audio-out"), std::string::npos) << run.Output;
    // The refusal must come before the output file is created.
    EXPECT_FALSE(fs::exists(_dir / "a.wav"));
}
