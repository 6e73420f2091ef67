#pragma once
// The current activity's lifecycle as the Android runtime reports it to whoever listens.
//
// On a device the runtime drives it. A desktop has no runtime: the window's facts drive it
// instead (focus, the window hidden or shown, the application finishing), and they are
// turned into the callbacks an activity receives, in Android's order: a hidden window is
// paused, then stopped; a window shown again is restarted and started, and resumed when it
// has focus; a finishing activity is paused and stopped first if it was not, then
// destroyed, once. The activity starts resumed (it was created, started and resumed before
// anything could listen). Main thread only.
#include <cstddef>
#include <functional>

namespace Android {

enum class ActivityEvent { Create, Start, Resume, Pause, Stop, Restart, Destroy };

class ActivityLifecycle {
public:
    enum class State { Resumed, Paused, Stopped, Destroyed };
    using Listener = std::function<void(ActivityEvent)>;

    // Adds a listener of every later event; the id (> 0) removes it. A listener may add or
    // remove listeners while it runs: a dispatch goes to the listeners present at its start.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static State CurrentState() noexcept;
    static std::size_t ListenerCount() noexcept;

    // --- The desktop side: the window's facts ---
    static void OnWindowFocusChanged(bool hasFocus);
    static void OnWindowVisibilityChanged(bool visible);
    static void OnFinish();

    // Resumed again, no listeners (tests).
    static void Reset();
};

}  // namespace Android
