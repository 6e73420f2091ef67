#pragma once
// Facts about the running application and its life cycle.
#include <Runtime/Delegate.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11 };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    // Per-user data folder: $TILES_DATA_DIR, else $XDG_DATA_HOME/tiles, else
    // ~/.local/share/tiles. Created on first use. Tests override it.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPathForTests(std::optional<std::string> path);
    // Read-only content: $TILES_ASSETS_DIR, else the source tree's assets/ folder.
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPathForTests(std::optional<std::string> path);
    // Where the program's own data lives: the assets folder's parent.
    static std::string dataPath();
    static std::string temporaryCachePath();

    static std::string version();
    static std::string productName();
    static std::string companyName();
    static std::string identifier();
    static RuntimePlatform platform() noexcept;
    static bool isMobilePlatform() noexcept;
    static bool isEditor() noexcept { return false; }
    // True while the engine loop runs frames (from the first frame until quit or reset).
    static bool isPlaying() noexcept;
    static bool isFocused() noexcept;

    static NetworkReachability internetReachability() noexcept;
    static void SetInternetReachabilityForTests(NetworkReachability reachability) noexcept;

    // Ends the frame loop after the current frame: OnApplicationQuit runs on every
    // behaviour and `quitting` is raised; exitCode is what Run() returns.
    static void Quit(int exitCode = 0);
    static bool isQuitting() noexcept;
    static int exitCode() noexcept;

    // Focus and pause changes from the window or the device; they reach every active
    // behaviour's OnApplicationFocus / OnApplicationPause and the events below.
    static void NotifyFocusChanged(bool hasFocus);
    static void NotifyPauseChanged(bool paused);
    // The device is low on memory.
    static void NotifyLowMemory();

    // Opens a web (http, https) or mail (mailto) address with the desktop's handler, through
    // the opener the window installs; without one (headless) the address is only logged.
    // Any other address (another scheme, control characters) is refused with a warning:
    // an address may come from outside data and must not start an arbitrary handler.
    static void OpenURL(const std::string& url);
    // Whether OpenURL would hand the address on.
    static bool IsOpenableURL(const std::string& url);
    // Opens an address, true on success. Set by the window build, cleared when it closes;
    // the engine core itself links no window library.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);

    static Runtime::Event<bool> focusChanged;
    // Raised by NotifyPauseChanged after the behaviours' OnApplicationPause.
    static Runtime::Event<bool> pauseChanged;
    static Runtime::Event<> quitting;
    static Runtime::Event<> lowMemory;
};

}  // namespace Engine
