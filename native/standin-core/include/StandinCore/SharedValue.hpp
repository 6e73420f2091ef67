#pragma once
// One int32 value the SDK's libraries share, and the subscribers told of each set. A set
// stores the value unchecked and calls every subscriber with it on the calling thread, over
// a snapshot taken under the lock, so a callback may subscribe, unsubscribe or read.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "StandinCore/Block.hpp"

namespace StandinCore {

template <typename Callback>
class SharedValue {
public:
    explicit SharedValue(const std::int32_t initial) : value_(initial) {}

    // A handle counted from 1, or -1 for a null callback.
    std::int64_t Subscribe(const Callback callback, void* const userData) {
        if (callback == nullptr) {
            return -1;
        }
        const std::lock_guard lock(mutex_);
        const std::int64_t handle = nextHandle_++;
        subscribers_.emplace(handle, Subscriber{callback, userData});
        return handle;
    }

    void Unsubscribe(const std::int64_t handle) {
        const std::lock_guard lock(mutex_);
        subscribers_.erase(handle);
    }

    std::int32_t Get() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    void Set(const std::int32_t value) {
        std::vector<Subscriber> snapshot;
        {
            const std::lock_guard lock(mutex_);
            value_ = value;
            for (const auto& entry : subscribers_) {
                snapshot.push_back(entry.second);
            }
        }
        for (const Subscriber& subscriber : snapshot) {
            subscriber.callback(value, subscriber.userData);
        }
    }

    // The four table entries (subscribe, unsubscribe, get, set) over a state whose impl is
    // a SharedValue.
    template <typename State>
    struct Entries {
        static std::int64_t Subscribe(State state, Callback callback, void* userData) {
            return SelfOf<SharedValue>(state).Subscribe(callback, userData);
        }
        static void Unsubscribe(State state, std::int64_t handle) { SelfOf<SharedValue>(state).Unsubscribe(handle); }
        static std::int32_t Get(State state) { return SelfOf<SharedValue>(state).Get(); }
        static void Set(State state, std::int32_t value) { SelfOf<SharedValue>(state).Set(value); }
    };

private:
    struct Subscriber {
        Callback callback;
        void* userData;
    };

    mutable std::mutex mutex_;
    std::int32_t value_;
    std::map<std::int64_t, Subscriber> subscribers_;
    std::int64_t nextHandle_ = 1;
};

}  // namespace StandinCore
