/*
 * Turns the command-line words into an Options value in two passes, and holds the usage text
 * printed for help and after a parse error. The first pass walks the words from left to right,
 * storing each option and consuming the value that follows where one is needed. The second looks
 * at the finished set for options that do not go together. Failure is reported through the
 * result's error text, and the first problem found ends the work, so a caller tests that text
 * before it uses the options.
 */
#include "Options.hpp"

#include <charconv>

namespace Tiles {

const char* UsageText() {
    return "usage: tiles [--headless | --offscreen] [--frames N] [--screenshot path.png] [--script FILE]\n"
           "             [--log-events FILE] [--ui-test] [--crash-at-frame N] [--sync-crash-reports]\n"
           "             [--open-link URL] [--dev-keys | --no-dev-keys] [--version] [--help]\n"
           "  --headless         run the frame loop without a window (null renderer)\n"
           "  --offscreen        render without a display (SDL offscreen driver)\n"
           "  --frames N         run N frames of 1/60 s, then quit\n"
           "  --screenshot PATH  write the last frame as PNG (needs --frames and a renderer)\n"
           "  --script FILE      play the script's taps, keys and waits; the run ends with the script\n"
           "  --log-events FILE  write the game's bus and tracking events to FILE, one JSON object a line\n"
           "  --ui-test          show the interface test screen instead of the application's start\n"
           "  --crash-at-frame N log an engine exception at frame N: a crash report is written and the\n"
           "                     run quits with exit code 1 at the next frame\n"
           "  --sync-crash-reports  upload up to 5 stored crash reports once start-up has finished\n"
           "  --open-link URL    open the deep link URL once the SDK has started; each step reached is\n"
           "                     logged (needs initializeDeeplinks in the SDK's run configuration)\n"
           "  --dev-keys         the level's development keys (R, W, L, 1-7) work in any build\n"
           "  --no-dev-keys      they are ignored, also in a development build (the default elsewhere)\n";
}

// Expects the words without the program name. An option given twice keeps its last value:
// "--frames 5 --frames 9" runs 9 frames. After an error, the options hold whatever was stored up
// to that point.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the value of the current option, or sets the error and returns null, on which
        // the caller must return at once. The next word is taken as it stands, even with leading
        // dashes: "--script --headless" stores "--headless" as the path.
        const auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return nullptr;
            }
            // Moving the loop's own index keeps the value from being read again as an option.
            return &args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--offscreen") {
            o.offscreen = true;
        } else if (arg == "--frames") {
            const std::string* text = value();
            if (text == nullptr) return result;
            int n = 0;
            const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
            // The end check refuses trailing text: "12x" parses as 12 but stops at the x. An empty
            // word or a number too large for an int is caught by ec, and "0" or "-3" by the range.
            if (ec != std::errc() || end != text->data() + text->size() || n < 1) {
                result.error = "--frames needs a whole number of at least 1, not '" + *text + "'";
                return result;
            }
            o.frames = n;
        } else if (arg == "--screenshot") {
            const std::string* text = value();
            if (text == nullptr) return result;
            if (text->empty()) {
                result.error = "--screenshot needs a file path";
                return result;
            }
            o.screenshot = *text;
        } else if (arg == "--script" || arg == "--log-events") {
            const std::string* text = value();
            if (text == nullptr) return result;
            if (text->empty()) {
                // The reference still names the option here, although fetching the value has moved
                // the index on.
                result.error = arg + " needs a file path";
                return result;
            }
            (arg == "--script" ? o.script : o.logEvents) = *text;
        } else if (arg == "--crash-at-frame") {
            const std::string* text = value();
            if (text == nullptr) return result;
            int n = 0;
            const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
            // Zero is allowed, unlike for --frames, because frames are counted from 0: with
            // "--frames 10" the last one that can be named is 9.
            if (ec != std::errc() || end != text->data() + text->size() || n < 0) {
                result.error = "--crash-at-frame needs a whole number of at least 0, not '" + *text + "'";
                return result;
            }
            o.crashAtFrame = n;
        } else if (arg == "--open-link") {
            const std::string* text = value();
            if (text == nullptr) return result;
            if (text->empty()) {
                result.error = "--open-link needs a link";
                return result;
            }
            o.openLink = *text;
        } else if (arg == "--dev-keys" || arg == "--no-dev-keys") {
            // Either spelling fills the optional, so an explicit "off" stays distinct from no
            // choice, which leaves the build's default.
            o.devKeys = arg == "--dev-keys";
        } else if (arg == "--sync-crash-reports") {
            o.syncCrashReports = true;
        } else if (arg == "--ui-test") {
            o.uiTest = true;
        } else if (arg == "--version") {
            o.showVersion = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later unknown option still yields an error.
            o.showHelp = true;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Checked after the loop, so the order of the words does not matter. Only the first conflict
    // is reported.
    if (o.headless && o.offscreen) {
        result.error = "--headless and --offscreen exclude each other";
    } else if (o.headless && o.screenshot) {
        result.error = "--screenshot needs a renderer: use --offscreen or a window, not --headless";
    } else if (o.uiTest && o.script) {
        result.error = "--script plays the game: it does not go with --ui-test";
    } else if (o.screenshot && !o.frames) {
        // The picture is of the last frame, so the run needs a known length.
        result.error = "--screenshot needs --frames N";
    }
    return result;
}

}  // namespace Tiles
