#pragma once
// The subscribers of one stand-in event: values (callbacks with their user data) under a
// handle the stand-in chooses. Any thread may add, remove and notify.
//
// Notify calls each subscriber outside the list's lock. Remove returns only once no call to
// that subscriber is running or can start, so the caller may free what its user data points
// at. Called from inside that subscriber's own call, Remove does not wait for it (it would
// wait for itself): that call is the last.
//   list.Add(handle, {callback, userData});
//   list.Notify([&](const Subscriber& s) { s.callback(value, s.userData); });
//   worker.Post([&list, handle] { list.NotifyOne(handle, ...); });  // a call made later
//   list.Remove(handle);
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace StandinCore {

template <typename Subscriber>
class SubscriberList {
public:
    // Adds, or replaces the subscriber under the handle; a call to the one replaced that is
    // still running keeps its place, so Remove still waits for it.
    void Add(const int64_t handle, const Subscriber& subscriber) {
        const std::lock_guard lock(mutex_);
        Entry& entry = entries_[handle];
        entry.subscriber = subscriber;
        entry.removed = false;
    }

    // Removes the subscriber, after any call to it on another thread has returned; false
    // when there was none under the handle.
    bool Remove(const int64_t handle) {
        std::unique_lock lock(mutex_);
        const auto self = std::this_thread::get_id();
        const auto found = entries_.find(handle);
        if (found == entries_.end()) {
            return false;
        }
        const bool live = !std::exchange(found->second.removed, true);  // no call starts from here on
        idle_.wait(lock, [&] {
            const auto entry = entries_.find(handle);
            return entry == entries_.end() ||
                   std::all_of(entry->second.callers.begin(), entry->second.callers.end(),
                               [&](const std::thread::id caller) { return caller == self; });
        });
        entries_.erase(handle);
        return live;
    }

    // Removes every subscriber for which `match` holds, as Remove does.
    template <typename Match>
    void RemoveIf(Match&& match) {
        for (const int64_t handle : Handles(match)) {
            Remove(handle);
        }
    }

    // Calls `call` with each subscriber present when the notification starts, in handle
    // order; one removed meanwhile is skipped. Answers how many were called. An exception
    // from `call` passes through.
    template <typename Call>
    std::size_t Notify(Call&& call) {
        std::size_t called = 0;
        for (const int64_t handle : Handles([](const Subscriber&) { return true; })) {
            called += NotifyOne(handle, call) ? 1 : 0;
        }
        return called;
    }

    // Calls `call` with the subscriber under the handle unless it is gone or being removed
    // (a call handed to another thread, made later); answers whether it was called.
    template <typename Call>
    bool NotifyOne(const int64_t handle, Call&& call) {
        Subscriber subscriber;
        if (!Enter(handle, subscriber)) {
            return false;
        }
        const Leaving leaving{*this, handle};
        call(subscriber);
        return true;
    }

    std::size_t Count() const {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry.second.removed; }));
    }

private:
    struct Entry {
        Subscriber subscriber;
        std::vector<std::thread::id> callers;  // one per call in progress
        bool removed = false;
    };
    struct Leaving {
        SubscriberList& list;
        int64_t handle;
        ~Leaving() { list.Leave(handle); }
    };

    template <typename Match>
    std::vector<int64_t> Handles(Match&& match) const {
        const std::lock_guard lock(mutex_);
        std::vector<int64_t> handles;
        for (const auto& [handle, entry] : entries_) {
            if (!entry.removed && match(entry.subscriber)) {
                handles.push_back(handle);
            }
        }
        return handles;
    }

    bool Enter(const int64_t handle, Subscriber& subscriber) {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(handle);
        if (found == entries_.end() || found->second.removed) {
            return false;
        }
        found->second.callers.push_back(std::this_thread::get_id());
        subscriber = found->second.subscriber;
        return true;
    }

    void Leave(const int64_t handle) {
        {
            const std::lock_guard lock(mutex_);
            const auto found = entries_.find(handle);
            if (found != entries_.end()) {
                auto& callers = found->second.callers;
                callers.erase(std::find(callers.begin(), callers.end(), std::this_thread::get_id()));
            }
        }
        idle_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::map<int64_t, Entry> entries_;
};

}  // namespace StandinCore
