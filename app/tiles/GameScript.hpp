#pragma once
// A scripted player for headless and offscreen runs: reads a script file and plays it one
// command after the other, feeding taps and keys through the engine's input feed, so the
// game sees them exactly as a finger or a keyboard.
//
// Script text, one command a line ('#' starts a comment):
//   wait 1.5                   # game seconds
//   wait frames 10
//   wait state Meta            # the application state: Init, Splash, Meta, Game
//   wait screen MetaScreen     # a screen the screen manager shows
//   wait popup WinPopup        # a popup the popup manager shows
//   tap 270 820                # a screen point in pixels, origin top-left
//   tap button PlayButton      # the centre of the active interface object of that name,
//                              # once nothing else lies over it
//   tap button LeaveButton in=Popup/Egp   # ... below an object of the second name
//   tap piece OrangeCapsule    # the first piece of that kind in the pile the finger reaches
//                              # (a booster kind, such as Bomb, fires that booster)
//   key R                      # a key press of one frame
//   screenshot out.png         # the next frame drawn (window and offscreen runs)
//   quit
// The three condition waits and "tap button" / "tap piece" give up after 120 game seconds
// (or "timeout=S" at the end of the line): the script fails with the line that timed out.
// A tap holds the finger down for one frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Window;
}

namespace Tiles {

class GameScript {
public:
    enum class Kind { WaitSeconds, WaitFrames, WaitState, WaitScreen, WaitPopup, TapPoint, TapButton, TapPiece, Key,
                      Screenshot, Quit };
    struct Command {
        Kind kind = Kind::Quit;
        int line = 0;
        double seconds = 0.0;  // wait, timeout
        int frames = 0;
        float x = 0.0f;
        float y = 0.0f;
        std::string name;  // state, screen, popup, button, piece kind, key, file
        std::string scope; // tap button: the name of an ancestor of the button, or empty
    };

    // Throws Runtime::FormatException naming the line of a command it does not understand.
    static GameScript Parse(const std::string& text);
    // Reads the file; Runtime::FormatException names the file when it cannot be read.
    static GameScript Load(const std::string& path);

    // Once a frame, before the frame runs: works on the current command and moves on when
    // it is done. `window` takes the screenshots (null in headless runs).
    void Step(Engine::Window* window);

    bool Finished() const noexcept { return next_ >= commands_.size() || failed_; }
    bool QuitRequested() const noexcept { return quit_; }
    // Why the script stopped early; empty while it runs or when it ran to its end.
    const std::string& Error() const noexcept { return error_; }
    const std::vector<Command>& Commands() const noexcept { return commands_; }

private:
    // True when the command is done.
    bool Run(const Command& command, Engine::Window* window);
    bool TapPiece(const Command& command);
    bool TapButton(const Command& command);
    void Tap(float x, float y);
    void Fail(const Command& command, const std::string& why);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    // The running command's start, in game seconds and frames.
    std::optional<double> startTime_;
    int startFrame_ = 0;
    // A tap or key in progress: the finger lifts (or the key goes up) at the next step.
    std::function<void()> release_;
    bool failed_ = false;
    bool quit_ = false;
    std::string error_;
};

}  // namespace Tiles
