// The game in a real window on a virtual X server, steered with the mouse.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
}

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
        _scratch.emplace("volley-window");
        _dir = _scratch->Path();
        // Xvfb picks a free display itself and writes its number once it
        // accepts connections, so runs side by side never share a server.
        const fs::path displayFile = _dir / "display";
        std::system(("Xvfb -displayfd 3 -screen 0 1080x1920x24 3>" + displayFile.string() +
                     " >/dev/null 2>&1 & echo $! > " + (_dir / "xvfb.pid").string())
                        .c_str());
        ASSERT_TRUE(WaitForServer(displayFile)) << "Xvfb did not start";
    }
    void TearDown() override {
        if (_scratch) {
            std::system(("kill $(cat " + (_dir / "xvfb.pid").string() + ") 2>/dev/null").c_str());
        }
        _scratch.reset();
    }

    // True once the display number is written and the server answers.
    bool WaitForServer(const fs::path& displayFile) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            std::ifstream in(displayFile);
            std::string number;
            if (std::getline(in, number) && !in.eof() && !number.empty()) {
                _display = ":" + number;
                const std::string probe =
                    "DISPLAY=" + _display + " xdotool getdisplaygeometry >/dev/null 2>&1";
                if (std::system(probe.c_str()) == 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Plays about ten seconds in a window without touching it.
    fs::path Watch(const std::string& name) {
        fs::path shot = _dir / (name + ".png");
        std::string game = Env() + VOLLEY_BINARY + " --frames 600 --screenshot " + shot.string() +
                           " --prefs " + (_dir / (name + ".json")).string() + " --analytics " +
                           (_dir / (name + ".jsonl")).string();
        EXPECT_EQ(std::system(game.c_str()), 0);
        return shot;
    }

    // Under the sanitizer build, system libraries of a real window leak a little on their own.
    std::string Env() const {
        return "DISPLAY=" + _display + " LSAN_OPTIONS=suppressions=" VOLLEY_SOURCE_DIR "/tests/lsan.supp ";
    }

    std::optional<Testing::ScratchFolder> _scratch;
    fs::path _dir;
    std::string _display;
};

}  // namespace

TEST_F(WindowRun, OpensOnTheStartViewOfTheBattlefield) {
    ASSERT_GT(SkyRows(Watch("still")), 20) << "the untouched view shows the sky above the battlefield";
}

// The start-up trace names every step up to the first frame that ran the
// game, in the order they happen: the sky frame comes before anything the
// game loads.
TEST_F(WindowRun, TheStartupTraceMarksEachStepInOrder) {
    const fs::path trace = _dir / "trace.txt";
    const std::string game = Env() + "VOLLEY_STARTUP_TRACE=1 " VOLLEY_BINARY " --frames 20 --prefs " +
                             (_dir / "trace.json").string() + " --analytics " +
                             (_dir / "trace.jsonl").string() + " 2>" + trace.string();
    ASSERT_EQ(std::system(game.c_str()), 0);
    std::ifstream in(trace);
    std::vector<std::string> marks;
    for (std::string line; std::getline(in, line);) {
        const std::string prefix = "volley: startup: ";
        if (line.rfind(prefix, 0) == 0) {
            const std::size_t end = line.find(" ms (cpu ");
            ASSERT_NE(end, std::string::npos) << line;
            marks.push_back(line.substr(prefix.size(), line.rfind(' ', end - 1) - prefix.size()));
        }
    }
    const std::vector<std::string> expected{"main",           "window open",  "first present",
                                            "renderer ready", "engine ready", "content loaded",
                                            "level built",    "first frame",  "first real frame"};
    EXPECT_EQ(marks, expected);
}

// Fire, a steering drag, the blast and its slow motion, Fight, the win
// screen and the next level, all with the mouse.
TEST_F(WindowRun, TheMousePlaysALevelToTheNextOne) {
    const std::string script =
        Env() + VOLLEY_SOURCE_DIR "/tests/window/mouse_play.sh " VOLLEY_BINARY " " + _dir.string();
    ASSERT_EQ(std::system(script.c_str()), 0);
    std::ifstream in(_dir / "play.jsonl");
    std::vector<std::string> statuses;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"progression\"") != std::string::npos) {
            const bool complete = line.find("\"Complete\"") != std::string::npos;
            const bool fail = line.find("\"Fail\"") != std::string::npos;
            statuses.push_back(complete ? "Complete" : fail ? "Fail" : "Start");
        }
    }
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0], "Start");
    EXPECT_NE(statuses[1], "Start");
    EXPECT_EQ(statuses[2], "Start") << "the win screen's button starts the next level";
}
