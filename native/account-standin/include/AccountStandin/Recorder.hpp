#pragma once
// What the passive account stand-ins keep of their subscriptions: per handle the C
// callbacks and user data they were given, and a line per call, so tests can check the
// call sequence and reach the callbacks the binding handed over.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace AccountStandin {

class Recorder {
public:
    int64_t Add(std::vector<void*> callbacks, void* userData, const std::string& call) {
        const std::lock_guard lock(mutex_);
        const int64_t handle = next_++;
        entries_[handle] = Entry{std::move(callbacks), userData};
        calls_ += call + " " + std::to_string(handle) + "\n";
        return handle;
    }
    // Detaches the callbacks of the handle; the call is recorded either way.
    void Remove(const int64_t handle, const std::string& call) {
        const std::lock_guard lock(mutex_);
        entries_.erase(handle);
        calls_ += call + " " + std::to_string(handle) + "\n";
    }
    void Note(const std::string& call) {
        const std::lock_guard lock(mutex_);
        calls_ += call + "\n";
    }
    void* Callback(const int64_t handle, const int32_t index) const {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(handle);
        return found != entries_.end() && index >= 0 && static_cast<std::size_t>(index) < found->second.callbacks.size()
                   ? found->second.callbacks[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    void* UserData(const int64_t handle) const {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(handle);
        return found != entries_.end() ? found->second.userData : nullptr;
    }
    const char* Calls() {
        const std::lock_guard lock(mutex_);
        snapshot_ = calls_;
        return snapshot_.c_str();
    }

private:
    struct Entry {
        std::vector<void*> callbacks;
        void* userData = nullptr;
    };
    mutable std::mutex mutex_;
    std::map<int64_t, Entry> entries_;
    int64_t next_ = 1;
    std::string calls_;
    std::string snapshot_;
};

}  // namespace AccountStandin

// The test entries every passive stand-in exports, named ruvo_<prefix>_standin_*.
#define ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(prefix, Module, SelfFn)                                   \
    RUVO_STANDIN_EXPORT void* ruvo_##prefix##_standin_callback(const Module* instance, int64_t handle,     \
                                                               int32_t index) {                           \
        return SelfFn(instance->state).recorder.Callback(handle, index);                                  \
    }                                                                                                     \
    RUVO_STANDIN_EXPORT void* ruvo_##prefix##_standin_user_data(const Module* instance, int64_t handle) { \
        return SelfFn(instance->state).recorder.UserData(handle);                                         \
    }                                                                                                     \
    RUVO_STANDIN_EXPORT const char* ruvo_##prefix##_standin_calls(const Module* instance) {               \
        return SelfFn(instance->state).recorder.Calls();                                                  \
    }
