#pragma once
// Command line of the game executable.
#include <optional>
#include <string>
#include <vector>

namespace Tiles {

struct Options {
    bool headless = false;   // null renderer, no window
    bool offscreen = false;  // SDL's offscreen video driver: renders without a display
    std::optional<int> frames;
    std::optional<std::string> screenshot;
    bool uiTest = false;     // the interface test screen in place of the application's start
    std::optional<std::string> script;     // scripted input, played from the first frame
    std::optional<std::string> logEvents;  // the bus and tracking events, as JSON lines
    std::optional<int> crashAtFrame;  // an engine exception logged at that frame (crash-capture drill)
    bool syncCrashReports = false;    // upload stored crash reports once start-up has finished
    std::optional<std::string> openLink;  // a deep link opened once the SDK has started
    std::optional<bool> devKeys;  // the level's development keys on or off; none: the build's default
    bool showVersion = false;
    bool showHelp = false;
};

struct ParseResult {
    Options options;
    // Empty when the command line was understood.
    std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace Tiles
