/*
 * Answers questions about the running game (folders, version, platform, focus, quit state) from
 * one shared AppState, and passes focus, pause and low-memory changes on to subscribers of the
 * static events. The two main folders are worked out from environment variables on first use and
 * then cached, with a test override checked ahead of the cache. Quit only records a request, which
 * the engine loop acts on at the end of a frame. URLs are filtered by scheme and content before
 * the installed opener gets them.
 */
#include "Engine/Application.hpp"

#include <Runtime/Version.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "AppState.hpp"
#include "Engine/Debug.hpp"
#include "World.hpp"

namespace Engine {

Runtime::Event<bool> Application::focusChanged;
Runtime::Event<bool> Application::pauseChanged;
Runtime::Event<> Application::quitting;
Runtime::Event<> Application::lowMemory;

// The function-local static is built on the first call, so code that runs during static
// initialisation can use it too. The engine loop reads and resets this same instance.
AppState& AppState::Get() {
    static AppState state;
    return state;
}

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers need a
// single empty() test to fall through to the next choice.
std::string Environment(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The first non-empty variable wins. TILES_DATA_DIR is used exactly as given, while the other
// choices get their own subfolder: HOME=/home/a yields /home/a/.local/share/tiles.
std::string ResolvePersistentDataPath() {
    std::filesystem::path path;
    if (const std::string overridden = Environment("TILES_DATA_DIR"); !overridden.empty()) {
        path = overridden;
    } else if (const std::string xdg = Environment("XDG_DATA_HOME"); !xdg.empty()) {
        path = std::filesystem::path(xdg) / "tiles";
    } else if (const std::string home = Environment("HOME"); !home.empty()) {
        path = std::filesystem::path(home) / ".local" / "share" / "tiles";
    } else {
        path = std::filesystem::temp_directory_path() / "tiles";
    }
    // The error_code overload reports a failure instead of throwing, and a folder that already
    // exists is no error. On failure the path is still returned, so the game starts and only the
    // log tells of the problem.
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Debug::LogError("Could not create the data folder " + path.string() + ": " + error.message());
    }
    return path.string();
}

std::string ResolveStreamingAssetsPath() {
    const std::string overridden = Environment("TILES_ASSETS_DIR");
    const std::string path =
        !overridden.empty() ? overridden : (std::filesystem::path(std::string(Runtime::SourceRoot())) / "assets").string();
    // Resolved once: a wrong folder is said once, not at every asset that is then missing.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        Debug::LogError("The assets folder " + path + (overridden.empty() ? "" : " (from TILES_ASSETS_DIR)") +
                        " is not a folder that can be read; the game runs without its assets.");
    }
    return path;
}

}  // namespace

// An empty cached path means "not resolved yet". The returned reference points into AppState, so
// copy the string if it has to survive a change of the override.
const std::string& Application::persistentDataPath() {
    AppState& state = AppState::Get();
    if (state.persistentDataOverride) {
        return *state.persistentDataOverride;
    }
    if (state.persistentDataPath.empty()) {
        state.persistentDataPath = ResolvePersistentDataPath();
    }
    return state.persistentDataPath;
}

// Passing nullopt drops the override, after which the path from the environment applies again. The
// cached path is never overwritten by an override.
void Application::SetPersistentDataPathForTests(std::optional<std::string> path) {
    if (path) {
        std::error_code error;
        std::filesystem::create_directories(*path, error);
    }
    AppState::Get().persistentDataOverride = std::move(path);
}

const std::string& Application::streamingAssetsPath() {
    AppState& state = AppState::Get();
    if (state.streamingAssetsOverride) {
        return *state.streamingAssetsOverride;
    }
    if (state.streamingAssetsPath.empty()) {
        state.streamingAssetsPath = ResolveStreamingAssetsPath();
    }
    return state.streamingAssetsPath;
}

void Application::SetStreamingAssetsPathForTests(std::optional<std::string> path) {
    AppState::Get().streamingAssetsOverride = std::move(path);
}

// Derived from the assets folder, so an override of that folder moves this one too:
// /opt/game/assets gives /opt/game.
std::string Application::dataPath() {
    return std::filesystem::path(streamingAssetsPath()).parent_path().string();
}

std::string Application::temporaryCachePath() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tiles-cache";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path.string();
}

std::string Application::version() { return std::string(Runtime::ApplicationVersion()); }
std::string Application::productName() { return "Tiles"; }
std::string Application::companyName() { return "Vesk"; }
std::string Application::identifier() { return "com.vesk.tiles"; }

RuntimePlatform Application::platform() noexcept {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isMobilePlatform() noexcept { return platform() == RuntimePlatform::Android; }
bool Application::isPlaying() noexcept { return AppState::Get().playing; }
bool Application::isFocused() noexcept { return AppState::Get().focused; }

NetworkReachability Application::internetReachability() noexcept { return AppState::Get().reachability; }
void Application::SetInternetReachabilityForTests(NetworkReachability reachability) noexcept {
    AppState::Get().reachability = reachability;
}

// The first call wins: Quit(3) followed by Quit(0) leaves the exit code at 3. The current frame
// still runs to its end before the loop finishes the quit.
void Application::Quit(int exitCode) {
    AppState& state = AppState::Get();
    if (!state.quitRequested) {
        state.quitRequested = true;
        state.exitCode = exitCode;
    }
}

bool Application::isQuitting() noexcept { return AppState::Get().quitRequested; }
int Application::exitCode() noexcept { return AppState::Get().exitCode; }

// Repeats of the current state are dropped, so listeners see changes only. The new state is stored
// before anyone is told, so a handler that reads isFocused gets the new value, and the World hears
// of it before the event's subscribers.
void Application::NotifyFocusChanged(bool hasFocus) {
    AppState& state = AppState::Get();
    if (state.focused == hasFocus) {
        return;
    }
    state.focused = hasFocus;
    World::Get().BroadcastFocus(hasFocus);
    focusChanged.Invoke(hasFocus);
}

// Keeps the same order as NotifyFocusChanged: store, tell the World, then raise the event.
void Application::NotifyPauseChanged(bool paused) {
    AppState& state = AppState::Get();
    if (state.paused == paused) {
        return;
    }
    state.paused = paused;
    World::Get().BroadcastPause(paused);
    pauseChanged.Invoke(paused);
}

void Application::NotifyLowMemory() { lowMemory.Invoke(); }

namespace {

// Holds an empty function until SetUrlOpener is called, which OpenURL takes to mean that there is
// no opener.
Application::UrlOpener& InstalledUrlOpener() {
    static Application::UrlOpener opener;
    return opener;
}

bool StartsWithNoCase(const std::string& text, const std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast is needed
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Application::IsOpenableURL(const std::string& url) {
    const bool knownScheme = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
                             StartsWithNoCase(url, "mailto:");
    // Rejects control bytes such as line breaks and DEL. Bytes from 0x80 up pass, so UTF-8 text in
    // an address is accepted.
    const bool printable = std::none_of(url.begin(), url.end(), [](const char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    return knownScheme && printable;
}

void Application::SetUrlOpener(UrlOpener opener) { InstalledUrlOpener() = std::move(opener); }

void Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Debug::LogWarning("Open URL refused (only http, https and mailto addresses are opened): " + url);
        return;
    }
    // With no opener installed the address is only logged, which is not treated as a failure. An
    // opener returns false to report that it could not open the address.
    const UrlOpener& opener = InstalledUrlOpener();
    if (!opener) {
        Debug::Log("Open URL: " + url);
        return;
    }
    if (!opener(url)) {
        Debug::LogWarning("Could not open URL: " + url);
    }
}

}  // namespace Engine
