/*
 * Keeps one process-wide record of screen metrics, which the getters read and the setters
 * overwrite. The record is created on first access, and that same access registers a system whose
 * OnReset restores the defaults. Set the resolution before the safe area, because each resolution
 * change replaces the safe area with the full screen.
 */
#include "Engine/Screen.hpp"

#include <algorithm>

#include <Runtime/Exceptions.hpp>

#include "Engine/EngineLoop.hpp"

namespace Engine {

namespace {

struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = Screen::DefaultDpi;
    Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::DefaultWidth), static_cast<float>(Screen::DefaultHeight)};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool fullScreen = true;
};

// Engine::Reset returns the screen to the headless defaults like every other room.
class ScreenSystem final : public IEngineSystem {
public:
    void OnReset() override { Screen::Reset(); }
};

ScreenState& State() {
    static ScreenState state;
    // Runs once, on the first access; until then no value can differ from the defaults, so a reset
    // has nothing to restore.
    static const bool installed = [] {
        static ScreenSystem system;
        RegisterSystem(system, 0);
        return true;
    }();
    (void)installed;
    return state;
}

}  // namespace

int Screen::width() noexcept { return State().width; }
int Screen::height() noexcept { return State().height; }
float Screen::dpi() noexcept { return State().dpi; }
Vector2 Screen::size() noexcept { return {static_cast<float>(State().width), static_cast<float>(State().height)}; }
Rect Screen::safeArea() noexcept { return State().safeArea; }
ScreenOrientation Screen::orientation() noexcept { return State().orientation; }
bool Screen::fullScreen() noexcept { return State().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
    // Both sizes are checked before any write, so a throw leaves the old state intact.
    if (width < 1) {
        throw Runtime::ArgumentOutOfRangeException("Screen width must be at least 1.", "width");
    }
    if (height < 1) {
        throw Runtime::ArgumentOutOfRangeException("Screen height must be at least 1.", "height");
    }
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    s.fullScreen = fullscreen;
    s.safeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

// Width and height are not swapped to match.
void Screen::SetOrientation(ScreenOrientation orientation) noexcept { State().orientation = orientation; }

// Negative values and NaN both fail the comparison and become 0.
void Screen::SetDpi(float dpi) noexcept { State().dpi = dpi > 0.0f ? dpi : 0.0f; }

void Screen::SetSafeArea(const Rect& area) noexcept {
    ScreenState& s = State();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    const float x0 = std::clamp(area.x, 0.0f, w);
    const float y0 = std::clamp(area.y, 0.0f, h);
    // Using x0 as the lower bound keeps the width from going negative. On a 100-wide screen, x -10
    // with width 50 gives x0 0, x1 40 and width 40.
    const float x1 = std::clamp(area.x + area.width, x0, w);
    const float y1 = std::clamp(area.y + area.height, y0, h);
    s.safeArea = Rect{x0, y0, x1 - x0, y1 - y0};
}

void Screen::Reset() noexcept { State() = ScreenState{}; }

}  // namespace Engine
