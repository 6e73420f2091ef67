#pragma once
// The widgets' events (a button's click, a slider's value change ...).
//
// Two kinds of listener: persistent ones, which stand for wiring made when the
// screen was authored and survive RemoveAllListeners, and run-time ones, which code
// adds and removes. Invoke runs the persistent listeners first, then the run-time
// ones, over a snapshot, so a listener may add or remove listeners while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI {

// Names one added listener so that exactly that one can be removed again.
using ListenerId = std::uint64_t;

template <typename... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a run-time listener; the id removes it again.
    ListenerId AddListener(Callback callback) {
        return Add(std::move(callback), false);
    }

    // Adds a listener that RemoveAllListeners keeps (authored wiring).
    ListenerId AddPersistentListener(Callback callback) {
        return Add(std::move(callback), true);
    }

    // Removes the listener with that id; false when there is none.
    bool RemoveListener(const ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes every run-time listener; persistent listeners stay.
    void RemoveAllListeners() {
        std::erase_if(listeners_, [](const Listener& listener) { return !listener.persistent; });
    }

    // Number of run-time listeners (persistent ones not counted).
    int GetListenerCount() const {
        int count = 0;
        for (const Listener& listener : listeners_) {
            count += listener.persistent ? 0 : 1;
        }
        return count;
    }

    int GetPersistentEventCount() const {
        return static_cast<int>(listeners_.size()) - GetListenerCount();
    }

    void Invoke(Args... args) const {
        // Snapshot: listeners may change the list while they run. A listener
        // removed by an earlier one in the same dispatch still runs this time.
        std::vector<Listener> snapshot;
        snapshot.reserve(listeners_.size());
        for (const Listener& listener : listeners_) {
            if (listener.persistent) {
                snapshot.push_back(listener);
            }
        }
        for (const Listener& listener : listeners_) {
            if (!listener.persistent) {
                snapshot.push_back(listener);
            }
        }
        for (const Listener& listener : snapshot) {
            listener.callback(args...);
        }
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool persistent;
    };

    ListenerId Add(Callback callback, const bool persistent) {
        const ListenerId id = nextId_++;
        listeners_.push_back(Listener{id, std::move(callback), persistent});
        return id;
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace Engine::UI
