#pragma once
// The engine player's current activity as the SDK sees it: the raw handle of the activity
// object (its class's static field "currentActivity"), the extras of the intent that
// started it, and the OS version ("android/os/Build$VERSION" SDK_INT).
//
// A desktop has no Android runtime: the stand-in's activity is one object of this process,
// so its handle is non-zero and stable for the whole run; the intent has no extras and
// the OS version is 0 until tests or tools set them. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace Android {

class CurrentActivity {
public:
    // The activity object's raw handle; stable while the process runs.
    static std::intptr_t Handle() noexcept;
    // The intent's text extra of that name; none when the intent lacks it.
    static std::optional<std::string> GetStringExtra(const std::string& name);
    static int SdkInt() noexcept;

    // --- Stand-in side (tests, desktop tools) ---
    static void SetStringExtra(const std::string& name, std::optional<std::string> value);
    static void SetSdkInt(int sdkInt) noexcept;
    // No extras, OS version 0.
    static void Reset();
};

}  // namespace Android
