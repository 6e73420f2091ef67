/*
 * Defines the callback types, the thread choice and the invalid id shared by the lifecycle
 * interface and its binding.
 */
#pragma once
// The lifecycle events' callbacks; an intent is the raw handle of the Android intent.
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::AndroidLifecycle::Data {

// The numbers are passed to the C library as 32-bit integers, so renumbering them would change the
// thread asked for.
enum class AndroidLifecycleThread : std::int32_t {
    RUVO_ANDROID_LIFECYCLE_ON_ANDROID_THREAD = 0,
    RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD = 1,
};

struct AndroidLifecycleConstants {
    // Ids are signed 32-bit values, so -1 can be compared with a returned id directly.
    static constexpr std::int32_t RUVO_ANDROID_LIFECYCLE_SUBSCRIPTION_ID_INVALID = -1;
};

using AndroidLifecycleOnActivityResultCallback = std::function<void(std::int32_t requestCode, std::int32_t resultCode, std::intptr_t intent)>;
using AndroidLifecycleOnNewIntentCallback = std::function<void(std::intptr_t intent)>;
using AndroidLifecycleOnStartCallback = std::function<void()>;
using AndroidLifecycleOnCreateCallback = std::function<void(std::intptr_t intent)>;
using AndroidLifecycleOnDestroyCallback = std::function<void()>;
using AndroidLifecycleOnStopCallback = std::function<void()>;
using AndroidLifecycleOnRestartCallback = std::function<void()>;
using AndroidLifecycleOnResumeCallback = std::function<void()>;
using AndroidLifecycleOnPauseCallback = std::function<void()>;

}  // namespace Vesk::RUVO::AndroidLifecycle::Data
