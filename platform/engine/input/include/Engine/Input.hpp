#pragma once
// What game code reads of the player's input this frame: fingers, mouse and keys.
//
// State changes only at the input stage of a frame (Input::BeginFrame), where the
// events fed through InputFeed since the previous stage are applied in order. A key
// pressed and released between two stages reads as down and up in the same frame
// (and not held). A finger that lands and lifts between two stages reports Began in
// one frame and Ended in the next, since a touch has one phase per frame.
//
// With simulateMouseWithTouches (the default) the first finger down also drives mouse
// button 0 and mousePosition, so code reading the mouse works on a touch screen.
// Main thread only.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/KeyCode.hpp"
#include "Engine/Touch.hpp"

namespace Engine {

// Something that produces input events when asked at the input stage (a scripted
// input source, a replay). It feeds them through InputFeed.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called at the start of the input stage of frame `frame`, at game time `time`
    // seconds, before the queued events are applied.
    virtual void Pump(int frame, double time) = 0;
};

class Input {
public:
    static constexpr int MouseButtonCount = 6;

    // --- Touches ---
    static int touchCount() noexcept;
    // Throws ArgumentOutOfRangeException when index is not in [0, touchCount).
    static Touch GetTouch(int index);
    static bool touchSupported() noexcept;
    static void SetTouchSupported(bool supported) noexcept;
    // When false, only the first finger down is tracked; others are ignored.
    static bool multiTouchEnabled() noexcept;
    static void SetMultiTouchEnabled(bool enabled) noexcept;
    static bool simulateMouseWithTouches() noexcept;
    static void SetSimulateMouseWithTouches(bool simulate) noexcept;

    // --- Mouse ---
    // Held / went down this frame / went up this frame; false for a button out of range.
    static bool GetMouseButton(int button) noexcept;
    static bool GetMouseButtonDown(int button) noexcept;
    static bool GetMouseButtonUp(int button) noexcept;
    // Screen pixels, origin bottom-left; z is always 0.
    static glm::vec3 mousePosition() noexcept;

    // --- Keys ---
    static bool GetKey(KeyCode key) noexcept;
    static bool GetKeyDown(KeyCode key) noexcept;
    static bool GetKeyUp(KeyCode key) noexcept;
    // Any key or mouse button held / went down this frame.
    static bool anyKey() noexcept;
    static bool anyKeyDown() noexcept;
    // Text typed since the previous frame.
    static const std::string& inputString() noexcept;

    // --- Engine side ---
    // The input stage: pumps the sources, then applies the queued events.
    static void BeginFrame(int frame, double time);
    // Sources are pumped in the order added; the caller keeps them alive until removed.
    static void AddSource(InputSource* source);
    static void RemoveSource(InputSource* source);
    // Clears all state, queued events and sources, and restores the defaults.
    static void Reset();
};

}  // namespace Engine
