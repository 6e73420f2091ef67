// What a new user sees when the game starts: the splash from the very first frame, a
// plain fall-back to the null audio device on a machine without sound, and a clear
// refusal when there is no display for the window.
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "BoardScene.hpp"
#include "Engine/SdlAudioDevice.hpp"
#include "Engine/Window.hpp"
#include "PngImage.hpp"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunTiles(const std::string& environment, const std::string& args) {
    const std::string command = environment + " " + std::string(TILES_EXECUTABLE) + " " + args + " 2>&1";
    RunResult result;
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Sets (or, with none, unsets) an environment variable for the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* const old = std::getenv(name_.c_str())) {
            old_ = old;
        }
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The splash screen's background colour, as the renderer writes it.
const glm::ivec3 SplashColor(26, 36, 82);

std::filesystem::path ShotPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png");
}

}  // namespace

// The screenshot of frame 1: the splash covers the screen, no bare board shows through.
TEST(TilesStartTest, FirstFrameDrawnIsTheSplash) {
    const std::filesystem::path path = ShotPath("tiles_first_frame");
    const RunResult run = RunTiles("SDL_AUDIODRIVER=dummy", "--offscreen --frames 1 --screenshot " + path.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const WindowTest::Image image = WindowTest::LoadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_FALSE(image.empty());
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    EXPECT_GT(image.CountNear(SplashColor, 6), pixels * 9 / 10);
    const glm::ivec3 litBoard(glm::vec3(Tiles::BoardColor) * 255.0f);
    EXPECT_EQ(image.CountNear(litBoard, 40), 0u);
}

// No sound server and no sound card: one plain line, none of the sound library's noise.
TEST(TilesStartTest, NoSoundDeviceFallsBackToTheNullDeviceWithOneLine) {
    const std::filesystem::path runtimeDir =
        std::filesystem::temp_directory_path() / ("tiles_runtime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtimeDir);
    const std::string environment = "env -u SDL_AUDIODRIVER -u PULSE_SERVER XDG_RUNTIME_DIR=" + runtimeDir.string();
    bool available = false;
    {
        // The question the executable asks, under the same environment.
        const ScopedEnvironment audioDriver("SDL_AUDIODRIVER", std::nullopt);
        const ScopedEnvironment pulseServer("PULSE_SERVER", std::nullopt);
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", runtimeDir.string());
        available = Engine::SdlAudioDevice::OutputAvailable();
    }
    if (available) {
        std::filesystem::remove_all(runtimeDir);
        GTEST_SKIP() << "this machine has a sound device";
    }
    const RunResult run = RunTiles(environment, "--offscreen --frames 3");
    std::filesystem::remove_all(runtimeDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "No sound device found; audio runs on the null device"), 1) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "ALSA"), 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Error"), 0) << run.output;
}

// A window was asked for and there is nothing to show it on: said plainly, and the run
// fails instead of going on invisibly.
TEST(TilesStartTest, NoDisplayIsSaidAndTheRunFails) {
    const RunResult run =
        RunTiles("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", "--frames 30");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "tiles: " + std::string(Engine::Window::NoDisplayMessage) + "\n");
}
