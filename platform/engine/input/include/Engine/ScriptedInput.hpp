#pragma once
// A scripted input source: timed taps, drags, key presses and typed text, fed through
// InputFeed at the input stage of the frames they are due. Used by tests and headless
// runs. Add it with Input::AddSource; it must outlive its registration.
//
// Script text, one action per line ('#' starts a comment):
//   tap  frame=10 at=540,960 [hold=1 | hold=0.25s] [pointer=touch|mouse] [finger=0] [button=0]
//   drag time=1.5 from=100,200 to=500,900 over=10 [pointer=...] [finger=...] [button=...]
//   key  frame=30 key=R [hold=1]
//   text frame=40 text=hello world
// Each action starts on a frame number (frame=N) or at a game time (time=T, seconds):
// it fires at the first input stage at or past it. A span (hold, over) is a frame
// count, or seconds with an 's' suffix. A tap goes down when it fires and up `hold`
// later (hold=0 lifts in the same stage). A drag goes down at `from`, moves toward `to`
// for `over`, reaches it, and lifts at the next stage. Points are screen pixels,
// origin bottom-left. Actions due in the same stage fire in script order.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Input.hpp"
#include "Engine/KeyCode.hpp"

namespace Engine {

enum class ScriptPointer { Touch, Mouse };

// Which pointer a scripted tap or drag uses.
struct ScriptPointerOptions {
    ScriptPointer pointer = ScriptPointer::Touch;
    int finger = 0;  // finger id for touches
    int button = 0;  // mouse button for the mouse
};

class ScriptedInput : public InputSource {
public:
    // When an action starts.
    struct At {
        bool byTime = false;
        int frame = 0;
        double time = 0.0;
        static At Frame(int frame) { return At{false, frame, 0.0}; }
        static At Time(double seconds) { return At{true, 0, seconds}; }
    };
    // How long an action lasts.
    struct Span {
        bool bySeconds = false;
        int frames = 0;
        double seconds = 0.0;
        static Span Frames(int frames) { return Span{false, frames, 0.0}; }
        static Span Seconds(double seconds) { return Span{true, 0, seconds}; }
    };
    using Pointer = ScriptPointer;
    using PointerOptions = ScriptPointerOptions;

    void Tap(At at, glm::vec2 point, Span hold = Span::Frames(1), PointerOptions options = {});
    void Drag(At at, glm::vec2 from, glm::vec2 to, Span over, PointerOptions options = {});
    void Key(At at, KeyCode key, Span hold = Span::Frames(1));
    void Text(At at, std::string text);

    // Parses the script text above; throws Runtime::FormatException naming the line.
    static ScriptedInput Parse(std::string_view script);

    void Pump(int frame, double time) override;

    // Every action has finished.
    bool finished() const noexcept;
    std::size_t actionCount() const noexcept { return actions_.size(); }
    // Makes every action pending again.
    void Rewind() noexcept;

private:
    enum class Kind { Tap, Drag, Key, Text };
    enum class State { Pending, Active, Done };
    struct Action {
        Kind kind = Kind::Tap;
        At at;
        Span span;
        PointerOptions pointer;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        KeyCode key = KeyCode::None;
        std::string text;
        State state = State::Pending;
        int startFrame = 0;
        double startTime = 0.0;
        bool reachedEnd = false;
    };

    static bool IsDue(const At& at, int frame, double time) noexcept;
    void Begin(Action& action, int frame, double time);
    void Continue(Action& action, int frame, double time);
    static void PointerPress(const Action& action, glm::vec2 point);
    static void PointerMoveTo(const Action& action, glm::vec2 point);
    static void PointerRelease(const Action& action, glm::vec2 point);

    std::vector<Action> actions_;
};

}  // namespace Engine
