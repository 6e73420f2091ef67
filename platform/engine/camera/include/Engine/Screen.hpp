#pragma once
// The device screen: size in pixels, density, the safe area and the orientation.
// Headless runs see a portrait phone (1080 x 1920, 420 dpi, all of it safe); the
// window backend sets the real values. The one screen size of the engine: the UI
// lays its screen-space canvases out for it, cameras and the renderer map and draw
// with it, so a screen point means the same to both. Main thread only.
#include "Engine/Rect.hpp"

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;
    static constexpr float DefaultDpi = 420.0f;

    static int width() noexcept;
    static int height() noexcept;
    static float dpi() noexcept;
    // width() x height() as a vector, for layout code.
    static Vector2 size() noexcept;
    // The part of the screen not covered by notches and system bars, in pixels.
    static Rect safeArea() noexcept;
    static ScreenOrientation orientation() noexcept;
    static bool fullScreen() noexcept;

    // Sizes below 1 pixel throw ArgumentOutOfRangeException. The safe area becomes
    // the whole new screen.
    static void SetResolution(int width, int height, bool fullscreen);
    static void SetResolution(int width, int height) { SetResolution(width, height, fullScreen()); }
    static void SetOrientation(ScreenOrientation orientation) noexcept;

    // --- Backend side (the window, tests) ---
    // A density of 0 or less means unknown.
    static void SetDpi(float dpi) noexcept;
    // Clipped to the screen.
    static void SetSafeArea(const Rect& area) noexcept;

    // Back to the headless defaults.
    static void Reset() noexcept;
};

}  // namespace Engine
