// The game in a real window on a virtual X server, steered with the mouse.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// Rows at the top of the image that are the sky colour.
int SkyRows(const fs::path& png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        return -1;
    }
    int rows = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + width / 2) * 3;
        if (!(p[2] > 200 && p[1] > 170 && p[0] > 130 && p[0] < 180)) {
            break;
        }
        ++rows;
    }
    stbi_image_free(pixels);
    return rows;
}

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Have("Xvfb") || !Have("xdotool")) {
            GTEST_FAIL() << "Xvfb and xdotool are needed: scripts/setup installs them";
        }
        _dir = fs::temp_directory_path() / ("volley-window-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        _display = ":" + std::to_string(100 + ::getpid() % 400);
        std::system(("Xvfb " + _display + " -screen 0 1080x1920x24 >/dev/null 2>&1 & echo $! > " +
                     (_dir / "xvfb.pid").string())
                        .c_str());
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    void TearDown() override {
        std::system(("kill $(cat " + (_dir / "xvfb.pid").string() + ") 2>/dev/null").c_str());
        fs::remove_all(_dir);
    }

    // Plays about ten seconds in a window; with `drag`, the mouse drags down
    // the middle of the screen once the level is shown.
    fs::path Play(const std::string& name, bool drag) {
        fs::path shot = _dir / (name + ".png");
        // Under the sanitizer build, system libraries of a real window leak a little on their own.
        std::string env = "DISPLAY=" + _display + " LSAN_OPTIONS=suppressions=" VOLLEY_SOURCE_DIR "/tests/lsan.supp ";
        std::string game = env + VOLLEY_BINARY + " --frames 600 --screenshot " + shot.string() + " --prefs " +
                           (_dir / (name + ".json")).string() + " --analytics " + (_dir / (name + ".jsonl")).string();
        std::string script = game + " & game=$!; ";
        if (drag) {
            script += "for i in $(seq 1 150); do w=$(" + env + "xdotool search --name Volley 2>/dev/null | head -1);"
                      " [ -n \"$w\" ] && break; sleep 0.1; done; " +
                      // The first level's start is reported just before the frames begin.
                      "for i in $(seq 1 300); do [ -s " + (_dir / (name + ".jsonl")).string() +
                      " ] && break; sleep 0.1; done; sleep 0.5; " +
                      env + "xdotool mousemove --window $w 300 200 mousedown 1; "
                      "for i in $(seq 1 15); do " + env + "xdotool mousemove --window $w 300 $((200 + i * 10)); "
                      "sleep 0.02; done; " + env + "xdotool mouseup 1; ";
        }
        script += "wait $game";
        EXPECT_EQ(std::system(("bash -c '" + script + "'").c_str()), 0);
        return shot;
    }

    fs::path _dir;
    std::string _display;
};

}  // namespace

// Between strikes the camera rests on the level's start viewpoint and takes
// no input. PLACEHOLDER for a tap on the Fire button followed by a steering
// drag: the main canvas's stand-in buttons have no graphic, so a tap cannot
// reach them yet (the in-process strike tests press them directly).
TEST_F(WindowRun, OpensOnTheStartViewpointWhichADragBetweenStrikesLeavesAlone) {
    int still = SkyRows(Play("still", false));
    int dragged = SkyRows(Play("dragged", true));
    ASSERT_GT(still, 20) << "the untouched view shows the sky above the battlefield";
    EXPECT_NEAR(dragged, still, 2) << "no strike is flying, so nothing steers the camera";
}
