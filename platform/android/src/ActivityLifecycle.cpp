/*
 * Turns window focus, visibility and finish reports into the ordered events an activity would
 * send. Each handler picks, from the current state and the report, the state to end in and the
 * events leading there, and passes both to Emit; a report that brings no change sends nothing.
 * State and listeners live in one process-wide object, and Destroyed is left only through Reset.
 */
#include "Android/ActivityLifecycle.hpp"

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace Android {

namespace {

struct LifecycleState {
    ActivityLifecycle::State state = ActivityLifecycle::State::Resumed;
    std::map<int, ActivityLifecycle::Listener> listeners;
    // Reset leaves this counter alone, so an id from before it does not match a listener added
    // later.
    int nextId = 1;
};

LifecycleState& Current() {
    static LifecycleState lifecycle;
    return lifecycle;
}

// Moves to state and tells every listener present now of the events, in order.
void Emit(const ActivityLifecycle::State next, const std::initializer_list<ActivityEvent> events) {
    LifecycleState& lifecycle = Current();
    // Set before any listener runs, so CurrentState called from a listener already answers the
    // final state, even during the first of several events.
    lifecycle.state = next;
    // A copy lets listeners add or remove listeners while being called; one removed midway still
    // gets the remaining events.
    std::vector<ActivityLifecycle::Listener> snapshot;
    snapshot.reserve(lifecycle.listeners.size());
    for (const auto& entry : lifecycle.listeners) {
        snapshot.push_back(entry.second);
    }
    for (const ActivityEvent event : events) {
        for (const ActivityLifecycle::Listener& listener : snapshot) {
            listener(event);
        }
    }
}

}  // namespace

int ActivityLifecycle::AddListener(Listener listener) {
    LifecycleState& lifecycle = Current();
    const int id = lifecycle.nextId++;
    // An empty listener gets an id but is not stored, so Emit does not call it and removing that
    // id does nothing.
    if (listener) {
        lifecycle.listeners.emplace(id, std::move(listener));
    }
    return id;
}

void ActivityLifecycle::RemoveListener(const int id) { Current().listeners.erase(id); }

ActivityLifecycle::State ActivityLifecycle::CurrentState() noexcept { return Current().state; }

std::size_t ActivityLifecycle::ListenerCount() noexcept { return Current().listeners.size(); }

void ActivityLifecycle::OnWindowFocusChanged(const bool hasFocus) {
    switch (Current().state) {
        case State::Resumed:
            if (!hasFocus) {
                Emit(State::Paused, {ActivityEvent::Pause});
            }
            break;
        case State::Paused:
            if (hasFocus) {
                Emit(State::Resumed, {ActivityEvent::Resume});
            }
            break;
        case State::Stopped:
            // Focus can come before the window reports being shown again.
            if (hasFocus) {
                Emit(State::Resumed, {ActivityEvent::Restart, ActivityEvent::Start, ActivityEvent::Resume});
            }
            break;
        case State::Destroyed:
            break;
    }
}

void ActivityLifecycle::OnWindowVisibilityChanged(const bool visible) {
    switch (Current().state) {
        case State::Resumed:
            if (!visible) {
                // Hidden while still resumed: Pause goes out before Stop though no focus loss was
                // reported. A later focus loss then finds Stopped and sends nothing.
                Emit(State::Stopped, {ActivityEvent::Pause, ActivityEvent::Stop});
            }
            break;
        case State::Paused:
            if (!visible) {
                Emit(State::Stopped, {ActivityEvent::Stop});
            }
            break;
        case State::Stopped:
            // Started again; resumed once the window has focus.
            if (visible) {
                Emit(State::Paused, {ActivityEvent::Restart, ActivityEvent::Start});
            }
            break;
        case State::Destroyed:
            break;
    }
}

// Sends only the steps still missing: from Paused that is Stop, then Destroy. A second call finds
// Destroyed and sends nothing.
void ActivityLifecycle::OnFinish() {
    switch (Current().state) {
        case State::Resumed:
            Emit(State::Destroyed, {ActivityEvent::Pause, ActivityEvent::Stop, ActivityEvent::Destroy});
            break;
        case State::Paused:
            Emit(State::Destroyed, {ActivityEvent::Stop, ActivityEvent::Destroy});
            break;
        case State::Stopped:
            Emit(State::Destroyed, {ActivityEvent::Destroy});
            break;
        case State::Destroyed:
            break;
    }
}

void ActivityLifecycle::Reset() {
    LifecycleState& lifecycle = Current();
    lifecycle.state = State::Resumed;
    lifecycle.listeners.clear();
}

}  // namespace Android
