#pragma once
// A locked list of C callbacks with their user data, under int64 ids counted from 1.
// Announcing runs over a snapshot, so a callback may subscribe or unsubscribe.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace TelemetryStandin {

template <typename Callback>
class Subscribers {
public:
    struct Entry {
        Callback callback;
        void* userData;
        std::int64_t key;  // what the subscriber listens to (an event id), 0 when nothing
    };

    std::int64_t Add(const Callback callback, void* const userData, const std::int64_t key = 0) {
        const std::lock_guard lock(mutex_);
        const std::int64_t id = next_++;
        entries_.emplace(id, Entry{callback, userData, key});
        return id;
    }
    bool Remove(const std::int64_t id) {
        const std::lock_guard lock(mutex_);
        return entries_.erase(id) != 0;
    }
    std::vector<Entry> Snapshot() const {
        const std::lock_guard lock(mutex_);
        std::vector<Entry> out;
        for (const auto& entry : entries_) {
            out.push_back(entry.second);
        }
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::int64_t next_ = 1;
    std::map<std::int64_t, Entry> entries_;
};

}  // namespace TelemetryStandin
