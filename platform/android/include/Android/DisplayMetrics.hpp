#pragma once
// The current activity's display metrics: the window manager's default display, read into
// an "android.util.DisplayMetrics". A desktop has no activity, so the stand-in reports
// none until a value is set. Main thread only.
#include <optional>

namespace Android {

struct DisplayMetrics {
    // Physical pixels per inch along x and y.
    float xdpi = 0.0f;
    float ydpi = 0.0f;
};

class ActivityBridge {
public:
    // The metrics of the current activity's default display; none without an activity.
    static std::optional<DisplayMetrics> GetDisplayMetrics();

    // --- Stand-in side (tests, desktop tools) ---
    static void SetDisplayMetrics(std::optional<DisplayMetrics> metrics);
    // Both densities set to dpi.
    static void SetDpi(float dpi) { SetDisplayMetrics(DisplayMetrics{dpi, dpi}); }
    // No activity again.
    static void Reset() { SetDisplayMetrics(std::nullopt); }
};

}  // namespace Android
