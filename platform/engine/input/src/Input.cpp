/*
 * Turns queued input events into a snapshot of fingers, mouse and keys that stays the same until
 * the next input stage. Every function here works on the one InputState behind State(), and the
 * first call to it also hooks the input stage into the engine loop. BeginFrame drives the stage in
 * a fixed order: sources feed events, StartFrame drops last frame's results, ApplyQueue replays
 * the events, and FinishFingers derives movement. The queries then only read that state. Finger
 * events that cannot share a frame with an earlier one go back into the queue for the next stage.
 */
#include "Engine/Input.hpp"

#include <algorithm>

#include <Runtime/Exceptions.hpp>

#include "Engine/EngineLoop.hpp"
#include "Engine/Time.hpp"
#include "InputState.hpp"

namespace Engine {

namespace Detail {

namespace {

// Runs the input stage at the start of every engine frame.
class InputSystem final : public IEngineSystem {
public:
    void OnInput() override { Input::BeginFrame(Time::frameCount(), Time::timeAsDouble()); }
    void OnReset() override { Input::Reset(); }
};

}  // namespace

// The state is a function-local static, so references to it hold for the rest of the run; the
// registering lambda runs once, on the first call.
InputState& State() {
    static InputState state;
    // Hooked into the frame loop on first use of input, from either side.
    static const bool installed = [] {
        static InputSystem system;
        RegisterSystem(system, 0);
        return true;
    }();
    (void)installed;
    return state;
}

}  // namespace Detail

namespace {

using Detail::Finger;
using Detail::InputEvent;
using Detail::InputState;
using Kind = InputEvent::Kind;

bool IsPointerEvent(Kind kind) {
    return kind == Kind::PointerDown || kind == Kind::PointerMove || kind == Kind::PointerUp ||
           kind == Kind::PointerCancel;
}

// Guards the table lookups: None (0) and negative codes fail, 300 is the last code accepted.
bool ValidKey(int key) { return key > 0 && key < KeyCodeCount; }
bool ValidButton(int button) { return button >= 0 && button < Input::MouseButtonCount; }

Finger* FindFinger(InputState& s, int id) {
    for (Finger& finger : s.fingers) {
        if (finger.touch.fingerId == id) {
            return &finger;
        }
    }
    return nullptr;
}

// A finger that has ended but is still listed does not count, so in single-touch mode a new finger
// can land in the same stage in which the old one lifts.
bool HasActiveFinger(const InputState& s) {
    return std::any_of(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return !f.endedPending; });
}

// Per-frame flags go; fingers lifted last frame drop out; the rest start the frame still.
void StartFrame(InputState& s) {
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.inputString.clear();
    // Ended fingers stay listed for the whole frame so game code can see their last phase.
    // Dropping them before the queue is applied also frees the id for a landing that was held
    // back.
    std::erase_if(s.fingers, [](const Finger& f) { return f.endedPending; });
    for (Finger& finger : s.fingers) {
        finger.touch.phase = TouchPhase::Stationary;
        finger.touch.deltaPosition = glm::vec2(0.0f);
        // The baseline for FinishFingers: moves from x=100 to 130 and then 120 within one stage
        // give a delta of 20.
        finger.positionAtFrameStart = finger.touch.position;
    }
}

// Only a change from up to down sets the frame flag, so a repeated press just moves the pointer.
// With a release in the same stage, both flags end up set and held is false.
void PressMouse(InputState& s, int button, glm::vec2 position) {
    s.mousePosition = position;
    if (!s.mouseHeld[button]) {
        s.mouseHeld[button] = true;
        s.mouseDown[button] = true;
    }
}

void ReleaseMouse(InputState& s, int button, glm::vec2 position) {
    s.mousePosition = position;
    if (s.mouseHeld[button]) {
        s.mouseHeld[button] = false;
        s.mouseUp[button] = true;
    }
}

// The finger is only marked here, not erased, so callers can go on iterating the list. Set its
// final position first, since the simulated mouse button is released there. A finger already down
// does not inherit the mouse; the next one to land does.
void EndFinger(InputState& s, Finger& finger, TouchPhase phase) {
    finger.touch.phase = phase;
    finger.endedPending = true;
    if (s.mouseFingerId == finger.touch.fingerId) {
        ReleaseMouse(s, 0, finger.touch.position);
        s.mouseFingerId = -1;
    }
}

// Applies one finger event; false when it must wait for the next frame (the finger
// landed in this stage, so it cannot also end in it, or it ended and cannot re-land).
bool ApplyPointer(InputState& s, const InputEvent& e) {
    Finger* const finger = FindFinger(s, e.code);
    switch (e.kind) {
        case Kind::PointerDown:
            if (finger != nullptr) {
                if (finger->endedPending) {
                    return false;
                }
                // A repeated landing of a finger still down only moves it; its phase and
                // rawPosition stay.
                finger->touch.position = e.position;
                return true;
            }
            // Returning true consumes the event. The ignored finger never enters the list, so its
            // later moves and lift find nothing and are dropped too.
            if (!s.multiTouchEnabled && HasActiveFinger(s)) {
                return true;
            }
            {
                Finger added;
                added.touch.fingerId = e.code;
                added.touch.position = e.position;
                added.touch.rawPosition = e.position;
                added.touch.phase = TouchPhase::Began;
                added.positionAtFrameStart = e.position;
                s.fingers.push_back(added);
            }
            if (s.simulateMouseWithTouches && s.mouseFingerId < 0) {
                s.mouseFingerId = e.code;
                PressMouse(s, 0, e.position);
            }
            return true;
        case Kind::PointerMove:
            if (finger == nullptr || finger->endedPending) {
                return true;
            }
            finger->touch.position = e.position;
            if (s.mouseFingerId == e.code) {
                s.mousePosition = e.position;
            }
            return true;
        case Kind::PointerUp:
        case Kind::PointerCancel:
            if (finger == nullptr || finger->endedPending) {
                return true;
            }
            // The phase is Began only during the stage of the landing: StartFrame resets it, and
            // moves leave it alone until FinishFingers.
            if (finger->touch.phase == TouchPhase::Began) {
                return false;
            }
            // A cancel carries no position, so the last known one stays.
            if (e.kind == Kind::PointerUp) {
                finger->touch.position = e.position;
            }
            EndFinger(s, *finger, e.kind == Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled);
            return true;
        default:
            return true;
    }
}

// Calls EndFinger directly instead of going through ApplyPointer, so the cancel takes effect in
// this stage even for a finger that has just landed.
void ReleaseEverything(InputState& s) {
    for (int key = 0; key < KeyCodeCount; ++key) {
        if (s.keyHeld[key]) {
            s.keyHeld[key] = false;
            s.keyUp[key] = true;
        }
    }
    s.keysHeld = 0;
    for (int button = 0; button < Input::MouseButtonCount; ++button) {
        ReleaseMouse(s, button, s.mousePosition);
    }
    for (Finger& finger : s.fingers) {
        if (!finger.endedPending) {
            EndFinger(s, finger, TouchPhase::Canceled);
        }
    }
    s.mouseFingerId = -1;
}

void ApplyOther(InputState& s, const InputEvent& e) {
    switch (e.kind) {
        case Kind::MouseDown:
            if (ValidButton(e.code)) {
                PressMouse(s, e.code, e.position);
            }
            break;
        case Kind::MouseUp:
            if (ValidButton(e.code)) {
                ReleaseMouse(s, e.code, e.position);
            }
            break;
        case Kind::MouseMove:
            s.mousePosition = e.position;
            break;
        case Kind::KeyDown:
            // Auto-repeated downs of a held key are not new presses.
            if (ValidKey(e.code) && !s.keyHeld[e.code]) {
                s.keyHeld[e.code] = true;
                s.keyDown[e.code] = true;
                ++s.keysHeld;
            }
            break;
        case Kind::KeyUp:
            // Ignoring the release of a key that is not held keeps keysHeld equal to the number of
            // held keys, which anyKey relies on.
            if (ValidKey(e.code) && s.keyHeld[e.code]) {
                s.keyHeld[e.code] = false;
                s.keyUp[e.code] = true;
                --s.keysHeld;
            }
            break;
        case Kind::Text:
            s.inputString += e.text;
            break;
        case Kind::ReleaseAll:
            ReleaseEverything(s);
            break;
        default:
            break;
    }
}

// Applies the queue in order. A finger event that must wait holds back every later
// event of the same finger, so that finger's events keep their order.
void ApplyQueue(InputState& s) {
    // Swapping empties the queue first, so held-back events can be pushed onto it without
    // disturbing the loop, and they sit ahead of anything fed later.
    std::vector<InputEvent>& pending = s.applying;
    pending.clear();
    pending.swap(s.queue);
    std::vector<int> heldBack;
    for (InputEvent& e : pending) {
        if (!IsPointerEvent(e.kind)) {
            ApplyOther(s, e);
            continue;
        }
        // Down, up, down of finger 7 in one stage: the first lands, the up must wait, and the
        // second down is blocked behind it. The next stage applies the up, but the down waits
        // again because the finger has just ended; it lands in the third.
        const bool blocked = std::find(heldBack.begin(), heldBack.end(), e.code) != heldBack.end();
        if (blocked || !ApplyPointer(s, e)) {
            if (!blocked) {
                heldBack.push_back(e.code);
            }
            s.queue.push_back(std::move(e));
        }
    }
    pending.clear();
}

void FinishFingers(InputState& s) {
    for (Finger& finger : s.fingers) {
        finger.touch.deltaPosition = finger.touch.position - finger.positionAtFrameStart;
        // Only a Stationary finger can become Moved; Began, Ended and Canceled keep their phase
        // though they may have a delta. A finger that moves and returns to its start stays
        // Stationary.
        if (finger.touch.phase == TouchPhase::Stationary && finger.touch.deltaPosition != glm::vec2(0.0f)) {
            finger.touch.phase = TouchPhase::Moved;
        }
    }
}

}  // namespace

// Includes fingers that ended or were cancelled this frame.
int Input::touchCount() noexcept { return static_cast<int>(Detail::State().fingers.size()); }

Touch Input::GetTouch(int index) {
    const InputState& s = Detail::State();
    if (index < 0 || index >= static_cast<int>(s.fingers.size())) {
        throw Runtime::ArgumentOutOfRangeException("Index out of bounds.", "index");
    }
    // Fingers are in landing order and indices shift when an earlier one drops out, so follow a
    // finger across frames by fingerId.
    return s.fingers[static_cast<std::size_t>(index)].touch;
}

bool Input::touchSupported() noexcept { return Detail::State().touchSupported; }
void Input::SetTouchSupported(bool supported) noexcept { Detail::State().touchSupported = supported; }
bool Input::multiTouchEnabled() noexcept { return Detail::State().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) noexcept { Detail::State().multiTouchEnabled = enabled; }
bool Input::simulateMouseWithTouches() noexcept { return Detail::State().simulateMouseWithTouches; }
void Input::SetSimulateMouseWithTouches(bool simulate) noexcept {
    Detail::State().simulateMouseWithTouches = simulate;
}

bool Input::GetMouseButton(int button) noexcept { return ValidButton(button) && Detail::State().mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) noexcept {
    return ValidButton(button) && Detail::State().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) noexcept { return ValidButton(button) && Detail::State().mouseUp[button]; }
glm::vec3 Input::mousePosition() noexcept { return glm::vec3(Detail::State().mousePosition, 0.0f); }

bool Input::GetKey(KeyCode key) noexcept {
    const int code = static_cast<int>(key);
    return ValidKey(code) && Detail::State().keyHeld[code];
}
bool Input::GetKeyDown(KeyCode key) noexcept {
    const int code = static_cast<int>(key);
    return ValidKey(code) && Detail::State().keyDown[code];
}
bool Input::GetKeyUp(KeyCode key) noexcept {
    const int code = static_cast<int>(key);
    return ValidKey(code) && Detail::State().keyUp[code];
}

bool Input::anyKey() noexcept {
    const InputState& s = Detail::State();
    return s.keysHeld > 0 || std::find(s.mouseHeld.begin(), s.mouseHeld.end(), true) != s.mouseHeld.end();
}

bool Input::anyKeyDown() noexcept {
    const InputState& s = Detail::State();
    return std::find(s.keyDown.begin(), s.keyDown.end(), true) != s.keyDown.end() ||
           std::find(s.mouseDown.begin(), s.mouseDown.end(), true) != s.mouseDown.end();
}

// Refers to the live string, which the next input stage clears; copy it to keep the text longer.
const std::string& Input::inputString() noexcept { return Detail::State().inputString; }

void Input::BeginFrame(int frame, double time) {
    InputState& s = Detail::State();
    // A source may remove itself while pumping.
    const std::vector<InputSource*> sources = s.sources;
    // Pumping comes before the queue is applied, so what a source feeds counts in this frame,
    // while any input it reads is still the previous frame's. Because the loop walks a copy, a
    // source added meanwhile is first pumped next frame, and one removed by another source may
    // still be pumped, so it must outlive the loop.
    for (InputSource* source : sources) {
        source->Pump(frame, time);
    }
    StartFrame(s);
    ApplyQueue(s);
    FinishFingers(s);
}

void Input::AddSource(InputSource* source) {
    InputState& s = Detail::State();
    // Null is ignored, and so is a source already listed, which would otherwise be pumped twice
    // per frame.
    if (source != nullptr && std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) {
        s.sources.push_back(source);
    }
}

void Input::RemoveSource(InputSource* source) { std::erase(Detail::State().sources, source); }

// Assigns over the existing object, so references from State() stay valid. Sources are forgotten,
// not deleted.
void Input::Reset() { Detail::State() = Detail::InputState{}; }

}  // namespace Engine
