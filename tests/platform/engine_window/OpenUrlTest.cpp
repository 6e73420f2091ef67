// Application::OpenURL: which addresses reach the opener, what headless runs log, and the
// window build handing an address to the desktop's handler.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Window.hpp"

using namespace Engine;

namespace {

// Starts each test from a reset engine with console output off and collects what the engine logs
// in `lines`, so that a test can check both what the opener got and what was reported.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetConsoleOutput(false);
        Debug::logMessageReceivedThreaded += record_;
    }
    // The opener is cleared because a test may have installed a lambda that refers to its own
    // locals, which are gone by the time the next test runs.
    void TearDown() override {
        Debug::logMessageReceivedThreaded -= record_;
        Application::SetUrlOpener(nullptr);
        Engine::Reset();
        Debug::SetConsoleOutput(true);
    }

    // Each message as its type and text, in the order logged; the delegate's middle argument is
    // dropped.
    std::vector<std::pair<LogType, std::string>> lines;

private:
    // Kept as a member so that the same delegate is given to += and to -=. It captures `this`, so
    // it has to be unsubscribed before the fixture is destroyed.
    const Runtime::Delegate<void(const std::string&, const std::string&, LogType)> record_ =
        [this](const std::string& text, const std::string&, const LogType type) { lines.emplace_back(type, text); };
};

TEST_F(OpenUrlTest, OnlyWebAndMailAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The text has to begin with the scheme, in upper or lower case. A space in the query is
    // accepted, but a line break refuses the whole address, and so does "http:/" with a single
    // slash.
    const Case cases[] = {
        {"https://example.org/help?topic=a b", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Hello", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help https://example.org", false},
        {"https://example.org/\nsecond line", false},
        {"http:/example.org", false},
        {"", false},
    };
    std::vector<std::string> opened;
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        // Both lists are emptied for each case, so the count of one warning below belongs to this
        // address alone.
        opened.clear();
        lines.clear();
        Application::OpenURL(c.url);
        EXPECT_EQ(Application::IsOpenableURL(c.url), c.opened) << c.url;
        if (c.opened) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
            EXPECT_TRUE(lines.empty()) << c.url;
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            // An ASSERT, because lines[0] is read next and would be out of range on an empty list.
            ASSERT_EQ(lines.size(), 1u) << c.url;
            EXPECT_EQ(lines[0].first, LogType::Warning);
            EXPECT_EQ(lines[0].second,
                      "Open URL refused (only http, https and mailto addresses are opened): " + std::string(c.url));
        }
    }
}

TEST_F(OpenUrlTest, HeadlessLogsAndAFailedOpenWarns) {
    // No opener is set at this point, so the address is logged as an ordinary message and not as a
    // warning.
    Application::OpenURL("https://example.org");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::make_pair(LogType::Log, std::string("Open URL: https://example.org")));

    lines.clear();
    Application::SetUrlOpener([](const std::string&) { return false; });
    Application::OpenURL("mailto:a@example.org");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::make_pair(LogType::Warning, std::string("Could not open URL: mailto:a@example.org")));
}

// The window build starts the desktop's handler with the address as its one argument (no
// shell reads it). A stand-in handler on PATH writes its argument into a pipe the test reads.
TEST_F(OpenUrlTest, WindowHandsTheAddressToTheDesktopHandler) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("open-url-" + std::to_string(::getpid()));
    // The folder is named after the process id; one left over under the same id is removed first,
    // as mkfifo fails on a path that exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path pipe = folder / "argument";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path handler = folder / "xdg-open";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is run. printf '%s' adds no newline, which lets the received text be compared with the
    // address exactly.
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << pipe.string() << "'\n";
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);

    // Copied into a string because setenv may invalidate the pointer that getenv returned. The
    // folder goes in front of the old PATH, so its xdg-open is found before an installed one.
    const char* const oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);

    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.offscreen = true;
    auto window = std::make_unique<Window>(options);
    window->Install();
    // A shell would split this at the space and the semicolon and run $(id); it has to arrive
    // unchanged as one argument.
    const std::string url = "https://example.org/?q=a b;touch x$(id)";
    Application::OpenURL(url);
    ::setenv("PATH", savedPath.c_str(), 1);

    // Opened without blocking; poll waits for the handler to write and close (the limit
    // only keeps a broken run from hanging).
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string received;
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 20000) <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read of 0 bytes means that the writer has closed the pipe, so the text is complete.
        if (n <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(received, url);
    EXPECT_TRUE(lines.empty());

    // With the window uninstalled, the same call goes back to logging, as in the headless test.
    window->Uninstall();
    lines.clear();
    Application::OpenURL("https://example.org");
    EXPECT_EQ(lines.at(0).second, "Open URL: https://example.org") << "the window's opener goes with it";
    window.reset();
    RenderSystem::Instance().Uninstall();
    std::filesystem::remove_all(folder);
}

}  // namespace
