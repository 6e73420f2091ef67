/*
 * Plays a timed list of taps, drags, key presses and text through InputFeed, so scripted input
 * takes the same path as platform input. Actions come from direct calls or from Parse, which reads
 * one action per line. Each Pump starts the pending actions that are due and advances the active
 * ones, moving them from Pending through Active to Done. Pump is meant to run once per frame with
 * that frame's number and time, since a drag's last move and its lift are separated by one call.
 */
#include "Engine/ScriptedInput.hpp"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include <Runtime/Exceptions.hpp>
#include <Runtime/Text.hpp>

#include "Engine/InputFeed.hpp"

namespace Engine {

void ScriptedInput::Tap(At at, glm::vec2 point, Span hold, PointerOptions options) {
    Action action;
    action.kind = Kind::Tap;
    action.at = at;
    action.span = hold;
    action.pointer = options;
    action.from = point;
    // Press uses from and release uses to, so a tap sets both to the same point.
    action.to = point;
    actions_.push_back(std::move(action));
}

void ScriptedInput::Drag(At at, glm::vec2 from, glm::vec2 to, Span over, PointerOptions options) {
    Action action;
    action.kind = Kind::Drag;
    action.at = at;
    action.span = over;
    action.pointer = options;
    action.from = from;
    action.to = to;
    actions_.push_back(std::move(action));
}

void ScriptedInput::Key(At at, KeyCode key, Span hold) {
    Action action;
    action.kind = Kind::Key;
    action.at = at;
    action.span = hold;
    action.key = key;
    actions_.push_back(std::move(action));
}

void ScriptedInput::Text(At at, std::string text) {
    Action action;
    action.kind = Kind::Text;
    action.at = at;
    action.text = std::move(text);
    actions_.push_back(std::move(action));
}

bool ScriptedInput::IsDue(const At& at, int frame, double time) noexcept {
    // At or after, not equal, so an action whose exact frame or time was skipped still starts at
    // the next Pump.
    return at.byTime ? time >= at.time : frame >= at.frame;
}

void ScriptedInput::PointerPress(const Action& action, glm::vec2 point) {
    if (action.pointer.pointer == Pointer::Touch) {
        InputFeed::PointerDown(action.pointer.finger, point.x, point.y);
    } else {
        InputFeed::MouseDown(action.pointer.button, point.x, point.y);
    }
}

void ScriptedInput::PointerMoveTo(const Action& action, glm::vec2 point) {
    if (action.pointer.pointer == Pointer::Touch) {
        InputFeed::PointerMove(action.pointer.finger, point.x, point.y);
    } else {
        InputFeed::MouseMove(point.x, point.y);
    }
}

void ScriptedInput::PointerRelease(const Action& action, glm::vec2 point) {
    if (action.pointer.pointer == Pointer::Touch) {
        InputFeed::PointerUp(action.pointer.finger, point.x, point.y);
    } else {
        InputFeed::MouseUp(action.pointer.button, point.x, point.y);
    }
}

void ScriptedInput::Begin(Action& action, int frame, double time) {
    // The start is the Pump that noticed the action, not its scheduled moment. A tap set for 1.0 s
    // but seen at 1.03 s with a 0.5 s hold lifts at the first Pump from 1.53 s on.
    action.startFrame = frame;
    action.startTime = time;
    action.state = State::Active;
    switch (action.kind) {
        case Kind::Tap:
        case Kind::Drag:
            PointerPress(action, action.from);
            break;
        case Kind::Key:
            InputFeed::KeyDown(action.key);
            break;
        case Kind::Text:
            InputFeed::Text(action.text);
            // Text has no release, so it finishes here and returns before Continue, which would
            // treat it as a drag.
            action.state = State::Done;
            return;
    }
    // A zero hold lifts in the same stage.
    if (action.kind != Kind::Drag) {
        Continue(action, frame, time);
    }
}

// Measures progress in the unit of the span, seconds or frames, whichever clock the action's start
// used. Taps and keys only wait for the length to pass and then lift; the rest of the method is
// for drags.
void ScriptedInput::Continue(Action& action, int frame, double time) {
    const double elapsed = action.span.bySeconds ? time - action.startTime
                                                 : static_cast<double>(frame - action.startFrame);
    const double length = action.span.bySeconds ? action.span.seconds : static_cast<double>(action.span.frames);
    if (action.kind == Kind::Tap || action.kind == Kind::Key) {
        if (elapsed >= length) {
            if (action.kind == Kind::Tap) {
                PointerRelease(action, action.to);
            } else {
                InputFeed::KeyUp(action.key);
            }
            action.state = State::Done;
        }
        return;
    }
    // Drag: move toward the end, reach it, then lift at the following stage.
    if (action.reachedEnd) {
        PointerRelease(action, action.to);
        action.state = State::Done;
        return;
    }
    // With a clock that does not run backwards, this test also means length is above zero before
    // the division. A drag from x 0 to 100 over 4 frames, begun at frame 10, is at 25 on frame 11
    // and 75 on frame 13, reaches 100 on frame 14 and lifts on frame 15.
    if (elapsed < length) {
        const float t = static_cast<float>(elapsed / length);
        PointerMoveTo(action, action.from + (action.to - action.from) * t);
        return;
    }
    // Uses the end point itself, so a late frame cannot carry the drag past it.
    PointerMoveTo(action, action.to);
    action.reachedEnd = true;
}

// Visits actions in the order they were added, not by start time, so events of actions sharing a
// Pump are queued in that order.
void ScriptedInput::Pump(int frame, double time) {
    for (Action& action : actions_) {
        if (action.state == State::Pending) {
            if (IsDue(action.at, frame, time)) {
                Begin(action, frame, time);
            }
        } else if (action.state == State::Active) {
            Continue(action, frame, time);
        }
    }
}

// Done means the last event was fed to the queue, not that it was applied. An empty script counts
// as finished.
bool ScriptedInput::finished() const noexcept {
    for (const Action& action : actions_) {
        if (action.state != State::Done) {
            return false;
        }
    }
    return true;
}

// Start frame and time need no reset because Begin overwrites them.
void ScriptedInput::Rewind() noexcept {
    for (Action& action : actions_) {
        action.state = State::Pending;
        action.reachedEnd = false;
    }
}

// --- Parsing ---

namespace {

// Being noreturn lets the parsers below end in a call to it without returning a value.
[[noreturn]] void Fail(int line, std::string_view what) {
    throw Runtime::FormatException(fmt::format("Input script line {}: {}", line, what));
}

// Blanks around fields and lines (a script may come with Windows line ends).
std::string_view Trim(std::string_view text) { return Runtime::Trim(text, " \t\r"); }

// Accepts only text that is a number from first to last character: "1.5x" stops short of the end
// and empty text fails. from_chars also reads "inf" and "nan", hence the finite test.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "3.0" is refused because reading stops at the dot, and a value too large for int is reported as
// an error, not wrapped.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Holds views into the script text, so it must not outlive that text; Parse copies what an action
// keeps.
struct Fields {
    std::string_view action;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    std::optional<std::string_view> text;  // "text=" takes the rest of the line

    std::optional<std::string_view> Get(std::string_view key) const {
        // The first match wins when a name is repeated: "hold=1 hold=2" gives 1.
        for (const auto& [name, value] : values) {
            if (name == key) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// Expects a line already trimmed and not empty, so the action word starts at the first character.
Fields SplitFields(std::string_view line, int lineNumber) {
    Fields fields;
    const auto actionEnd = line.find_first_of(" \t");
    fields.action = line.substr(0, actionEnd);
    std::string_view rest = actionEnd == std::string_view::npos ? std::string_view{} : line.substr(actionEnd);
    while (true) {
        rest = Trim(rest);
        if (rest.empty()) {
            break;
        }
        // Checked before splitting at blanks, since the text may hold blanks and equals signs.
        // "text frame=5 text=a b=c" gives frame 5 and the text "a b=c"; a frame= placed after
        // text= would become part of the text.
        if (rest.starts_with("text=")) {
            fields.text = rest.substr(5);
            break;
        }
        const auto tokenEnd = rest.find_first_of(" \t");
        const std::string_view token = rest.substr(0, tokenEnd);
        const auto equals = token.find('=');
        // Position 0 means a value without a name, as in "=5". An empty value such as "hold="
        // passes here and is left to that field's parser.
        if (equals == std::string_view::npos || equals == 0) {
            Fail(lineNumber, fmt::format("expected name=value, found '{}'", token));
        }
        fields.values.emplace_back(token.substr(0, equals), token.substr(equals + 1));
        rest = tokenEnd == std::string_view::npos ? std::string_view{} : rest.substr(tokenEnd);
    }
    return fields;
}

glm::vec2 ParsePoint(std::string_view text, int line, std::string_view name) {
    // Splits at the first comma, so in "1,2,3" the y part is "2,3" and fails as a number.
    const auto comma = text.find(',');
    if (comma != std::string_view::npos) {
        const auto x = ParseNumber(text.substr(0, comma));
        const auto y = ParseNumber(text.substr(comma + 1));
        if (x && y) {
            return glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
        }
    }
    Fail(line, fmt::format("{} must be x,y, found '{}'", name, text));
}

ScriptedInput::Span ParseSpan(std::string_view text, int line, std::string_view name) {
    // The suffix picks the unit: "3" is three frames and "0.5s" half a second, while "0.5" fails
    // because frames must be whole.
    if (text.ends_with('s')) {
        const auto seconds = ParseNumber(text.substr(0, text.size() - 1));
        if (seconds && *seconds >= 0.0) {
            return ScriptedInput::Span::Seconds(*seconds);
        }
    } else if (const auto frames = ParseInt(text); frames && *frames >= 0) {
        return ScriptedInput::Span::Frames(*frames);
    }
    Fail(line, fmt::format("{} must be a frame count or seconds ending in 's', found '{}'", name, text));
}

ScriptedInput::At ParseAt(const Fields& fields, int line) {
    const auto frame = fields.Get("frame");
    const auto time = fields.Get("time");
    // Equal flags mean both were given or neither, and either case leaves the start ambiguous.
    if (frame.has_value() == time.has_value()) {
        Fail(line, "give exactly one of frame= or time=");
    }
    if (frame) {
        const auto value = ParseInt(*frame);
        if (!value || *value < 0) {
            Fail(line, fmt::format("frame must be a whole number, found '{}'", *frame));
        }
        return ScriptedInput::At::Frame(*value);
    }
    const auto value = ParseNumber(*time);
    if (!value || *value < 0.0) {
        Fail(line, fmt::format("time must be a number of seconds, found '{}'", *time));
    }
    return ScriptedInput::At::Time(*value);
}

ScriptedInput::PointerOptions ParsePointer(const Fields& fields, int line) {
    // Fields that are absent keep the defaults of PointerOptions.
    ScriptedInput::PointerOptions options;
    if (const auto pointer = fields.Get("pointer")) {
        if (*pointer == "mouse") {
            options.pointer = ScriptedInput::Pointer::Mouse;
        } else if (*pointer != "touch") {
            Fail(line, fmt::format("pointer must be touch or mouse, found '{}'", *pointer));
        }
    }
    if (const auto finger = fields.Get("finger")) {
        const auto value = ParseInt(*finger);
        if (!value) {
            Fail(line, fmt::format("finger must be a whole number, found '{}'", *finger));
        }
        options.finger = *value;
    }
    if (const auto button = fields.Get("button")) {
        const auto value = ParseInt(*button);
        // The button later indexes arrays of MouseButtonCount entries, so the upper bound is
        // exclusive.
        if (!value || *value < 0 || *value >= Input::MouseButtonCount) {
            Fail(line, fmt::format("button must be 0 to {}, found '{}'", Input::MouseButtonCount - 1, *button));
        }
        options.button = *value;
    }
    return options;
}

std::string_view Require(const Fields& fields, std::string_view key, int line) {
    const auto value = fields.Get(key);
    if (!value) {
        Fail(line, fmt::format("{} needs {}=", fields.action, key));
    }
    return *value;
}

}  // namespace

// The first bad line throws, so a caller gets the whole script or nothing.
ScriptedInput ScriptedInput::Parse(std::string_view script) {
    ScriptedInput input;
    int lineNumber = 0;
    while (!script.empty()) {
        // Counted before blank and comment lines are skipped, so error messages match the script
        // as an editor shows it.
        ++lineNumber;
        const auto newline = script.find('\n');
        std::string_view line = script.substr(0, newline);
        script = newline == std::string_view::npos ? std::string_view{} : script.substr(newline + 1);
        // Comments are cut before fields are split, so a '#' ends the line even inside text=.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        const Fields fields = SplitFields(line, lineNumber);
        const At at = ParseAt(fields, lineNumber);
        if (fields.action == "tap") {
            const glm::vec2 point = ParsePoint(Require(fields, "at", lineNumber), lineNumber, "at");
            const auto hold = fields.Get("hold");
            // Without hold= the release comes at the first Pump on a later frame, giving the press
            // a frame of its own.
            input.Tap(at, point, hold ? ParseSpan(*hold, lineNumber, "hold") : Span::Frames(1),
                      ParsePointer(fields, lineNumber));
        } else if (fields.action == "drag") {
            const glm::vec2 from = ParsePoint(Require(fields, "from", lineNumber), lineNumber, "from");
            const glm::vec2 to = ParsePoint(Require(fields, "to", lineNumber), lineNumber, "to");
            const Span over = ParseSpan(Require(fields, "over", lineNumber), lineNumber, "over");
            input.Drag(at, from, to, over, ParsePointer(fields, lineNumber));
        } else if (fields.action == "key") {
            const std::string_view name = Require(fields, "key", lineNumber);
            const auto key = ParseKeyCode(name);
            if (!key) {
                Fail(lineNumber, fmt::format("unknown key '{}'", name));
            }
            const auto hold = fields.Get("hold");
            input.Key(at, *key, hold ? ParseSpan(*hold, lineNumber, "hold") : Span::Frames(1));
        } else if (fields.action == "text") {
            // Only a missing field fails; an empty text= is kept as an action, and InputFeed::Text
            // then queues nothing for it.
            if (!fields.text) {
                Fail(lineNumber, "text needs text=");
            }
            input.Text(at, std::string(*fields.text));
        } else {
            Fail(lineNumber, fmt::format("unknown action '{}'", fields.action));
        }
    }
    return input;
}

}  // namespace Engine
