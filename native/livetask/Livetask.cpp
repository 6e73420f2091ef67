// libruvo-livetask stand-in: handlers registered by task name. No live-task service is
// reached from this desktop build: task messages are queued through the control entry,
// and fetch_livetask_messages hands each queued task, in order, to every handler of its
// name while the module is enabled (it is at start).
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_livetask.h"

namespace {

// One registration. userData is handed back to the callback untouched and is not freed here.
struct Handler {
    std::string taskName;
    Marshaling_C_API_LivetaskCallback callback = nullptr;
    void* userData = nullptr;
};

// Owns copies of its texts, so whoever queued it may release the originals at once.
struct Task {
    std::string name;
    std::vector<std::string> arguments;
};

// The mutex guards every field below it. The dependencies are filled in before the block is handed
// out and only read afterwards, so they are read without it.
struct LivetaskImpl {
    std::array<void*, 9> dependencies{};
    std::mutex mutex;
    bool enabled = true;
    // Ordered by id, and ids only grow, so handlers run in the order they were registered.
    std::map<std::int64_t, Handler> handlers;
    // Ids are not reused: after registering 1 and removing it, the next handler gets 2, so a stale
    // id cannot remove a newer handler.
    std::int64_t next = 1;
    std::deque<Task> queued;
    int32_t fetches = 0;
};

void SetEnabled(LivetaskState state, uint8_t enabled) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.enabled = enabled != 0;
}

uint8_t IsEnabled(LivetaskState state) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(state);
    const std::lock_guard lock(self.mutex);
    return self.enabled ? 1 : 0;
}

// Takes the queue and a copy of the handlers under the lock, then calls out without it. With
// handlers 1 for "a", 2 for "b" and 3 for "a", and tasks "a" then "b" queued, the calls go to 1,
// 3, 2.
void Fetch(LivetaskState state) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(state);
    std::deque<Task> tasks;
    std::vector<Handler> handlers;
    {
        const std::lock_guard lock(self.mutex);
        // Counted before the enabled check, so a fetch on a disabled module counts too. Its tasks
        // stay queued for a later fetch.
        ++self.fetches;
        if (!self.enabled) {
            return;
        }
        // Empties the queue in one step. A task with no matching handler is dropped after this
        // fetch, and one queued by a callback waits for the next.
        tasks.swap(self.queued);
        for (const auto& [id, handler] : self.handlers) {
            handlers.push_back(handler);
        }
    }
    // The lock is released by now because std::mutex is not recursive: a callback that registers,
    // unregisters or fetches would otherwise block on itself. Since the handlers are copies, one
    // unregistered during the loop is still called for the remaining tasks.
    for (const Task& task : tasks) {
        std::vector<Marshaling_C_API_LivetaskCallbackArgument> arguments;
        for (const std::string& argument : task.arguments) {
            // Borrows the text from the local task, so a callback that needs an argument later has
            // to copy it.
            arguments.push_back(Marshaling_C_API_LivetaskCallbackArgument{argument.c_str()});
        }
        for (const Handler& handler : handlers) {
            if (handler.taskName == task.name) {
                // A task without arguments passes null and a count of 0.
                handler.callback(arguments.empty() ? nullptr : arguments.data(), arguments.size(), handler.userData);
            }
        }
    }
}

int64_t Register(LivetaskState state, const char* taskName, Marshaling_C_API_LivetaskCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(state);
    // Rejected before the lock and before an id is used up. Fetch relies on this, as it calls the
    // callback without a null check.
    if (taskName == nullptr || callback == nullptr) {
        return RUVO_LIVE_TASK_HANDLER_ID_INVALID;
    }
    const std::lock_guard lock(self.mutex);
    const std::int64_t id = self.next++;
    self.handlers.emplace(id, Handler{taskName, callback, userData});
    return id;
}

uint8_t Unregister(LivetaskState state, int64_t handlerId) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(state);
    const std::lock_guard lock(self.mutex);
    // Returns 0 for an unknown id and for one that was already removed.
    return self.handlers.erase(handlerId) != 0 ? 1 : 0;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(livetask)

RUVO_STANDIN_EXPORT LivetaskModule* ruvo_livetask_instantiate(void* logger, void* session, void* urlProvider, void* http,
                                                              void* timer, void* headers, void* jsonRpc, void* tracking,
                                                              void* taskQueue) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_livetask_instantiate failed");
        return nullptr;
    }
    auto* impl = new LivetaskImpl();
    // The order here sets the indexes of ruvo_livetask_standin_dependency: logger is 0, taskQueue
    // is 8.
    impl->dependencies = {logger, session, urlProvider, http, timer, headers, jsonRpc, tracking, taskQueue};
    LivetaskModule* block =
        StandinCore::MakeBlock<LivetaskModule>(impl, LivetaskApi{&SetEnabled, &IsEnabled, &Fetch, &Register, &Unregister});
    // No block took over impl, so it has to be released here.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_livetask_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_livetask_free(LivetaskModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<LivetaskImpl>(instance);
    control.CountFree();
    control.Report("ruvo_livetask_free");
}

RUVO_STANDIN_EXPORT void* ruvo_livetask_standin_dependency(const LivetaskModule* const instance, const int32_t index) {
    const auto& self = StandinCore::SelfOf<LivetaskImpl>(instance->state);
    // Null can mean an index outside 0 to 8 or a dependency that was passed as null.
    return index >= 0 && index < 9 ? self.dependencies[static_cast<std::size_t>(index)] : nullptr;
}

// Adds a task whether or not the module is enabled; delivery waits for a fetch. A null name or
// argument becomes "", and arguments may be null when argumentCount is 0.
RUVO_STANDIN_EXPORT void ruvo_livetask_standin_queue(const LivetaskModule* const instance, const char* const taskName,
                                                     const char* const* const arguments, const uint64_t argumentCount) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(instance->state);
    Task task{taskName != nullptr ? taskName : "", {}};
    for (uint64_t i = 0; i < argumentCount; ++i) {
        task.arguments.emplace_back(arguments[i] != nullptr ? arguments[i] : "");
    }
    // Locked only once the copies are made, so the lock covers just the push.
    const std::lock_guard lock(self.mutex);
    self.queued.push_back(std::move(task));
}

RUVO_STANDIN_EXPORT int32_t ruvo_livetask_standin_fetches(const LivetaskModule* const instance) {
    auto& self = StandinCore::SelfOf<LivetaskImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.fetches;
}
