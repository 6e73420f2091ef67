// libruvo-app-version-notifier stand-in. The version the library saw last is kept in
// "appVersion.json" under the SDK's non-synced folder: with none stored the start caches an
// "install" of the current version, with another one stored it caches an "update" from that
// version to the current one. Cached events reach the subscribers at flush_cached_events:
// game-handler subscribers on the flushing (main) thread, background ones on the worker.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_app_version_notifier.h"

namespace {

using AccountStandin::Json;

// Reports a new install or a version change to subscribers. Instantiation stores the current
// version and runs DetectChange, which compares it with the saved one, caches at most one event
// and saves the new version. Subscribers can then register before FlushCachedEvents takes the
// cached events and passes them to Tell, which calls a listener directly or posts the call to the
// worker, depending on its type. The control functions at the end call listeners without using the
// cache. The mutex guards the id counter and the cache after start-up; the size answers and the
// fill counter are shared by all instances.
constexpr int32_t BackgroundHandler = 1;

// The listener carries its own id so that a call posted to the worker can name it and look it up
// again later, instead of keeping a copy that might already be unsubscribed.
struct InstallListener {
    Marshaling_C_API_AppVersionNotifierOnInstallCallback callback = nullptr;
    int32_t type = 0;
    void* userData = nullptr;
    int64_t id = 0;
};

struct UpdateListener {
    Marshaling_C_API_AppVersionNotifierOnUpdateCallback callback = nullptr;
    int32_t type = 0;
    void* userData = nullptr;
    int64_t id = 0;
};

// For an install, before is empty and after holds the installed version; for an update both are
// set.
struct CachedEvent {
    bool install;
    std::string before;
    std::string after;
};

struct AppVersionNotifierImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    std::string version;
    std::mutex mutex;
    StandinCore::SubscriberList<InstallListener> installs;
    StandinCore::SubscriberList<UpdateListener> updates;
    int64_t nextId = 1;
    std::vector<CachedEvent> cached;
    // Backs the pointer returned by the cached-events getter, so that the text outlives the call.
    std::string cachedText;
    StandinCore::Worker worker;  // last: joined before the state goes
};

// UINT64_MAX means no override, so GetVersion reports the real size until the control API sets
// another value.
std::atomic<uint64_t> firstSizeAnswer{UINT64_MAX};
std::atomic<uint64_t> secondSizeAnswer{UINT64_MAX};
std::atomic<int32_t> filledCount{0};

AppVersionNotifierImpl& Self(const AppVersionNotifierState& state) {
    return StandinCore::SelfOf<AppVersionNotifierImpl>(state);
}

// Serves both a size query with a null buffer and the fill call that follows. For version "1.2"
// the needed size is 4, as the terminator counts; a buffer of 3 is left untouched, not filled in
// part.
void GetVersion(AppVersionNotifierState state, char* const buffer, const uint64_t bufferLength,
                uint64_t* const bufferRequiredLength) {
    const AppVersionNotifierImpl& self = Self(state);
    const uint64_t needed = self.version.size() + 1;
    if (buffer != nullptr && bufferLength >= needed) {
        std::memcpy(buffer, self.version.c_str(), needed);
        ++filledCount;
    }
    if (bufferRequiredLength != nullptr) {
        // A null buffer marks the size query and takes the first override; any other call takes
        // the second. The override changes only the reported size: the copy above has already been
        // decided by the real one.
        const uint64_t knob = buffer == nullptr ? firstSizeAnswer.load() : secondSizeAnswer.load();
        *bufferRequiredLength = knob == UINT64_MAX ? needed : knob;
    }
}

// Installs and updates draw from the same counter, so an id is unique across both lists of an
// instance.
int64_t NextId(AppVersionNotifierImpl& self) {
    const std::lock_guard lock(self.mutex);
    return self.nextId++;
}

int64_t SubscribeOnNewInstall(AppVersionNotifierState state, Marshaling_C_API_AppVersionNotifierOnInstallCallback callback,
                              const int32_t type, void* const userData) {
    AppVersionNotifierImpl& self = Self(state);
    // The id is taken first because it is both the list key and a field of the listener. NextId
    // has released the mutex before the list is used.
    const int64_t id = NextId(self);
    self.installs.Add(id, InstallListener{callback, type, userData, id});
    return id;
}

// Returns once no call to the listener is running or can start (except from inside it).
uint8_t UnsubscribeOnNewInstall(AppVersionNotifierState state, const int64_t id) {
    return Self(state).installs.Remove(id) ? 1 : 0;
}

int64_t SubscribeOnAppUpdate(AppVersionNotifierState state, Marshaling_C_API_AppVersionNotifierOnUpdateCallback callback,
                             const int32_t type, void* const userData) {
    AppVersionNotifierImpl& self = Self(state);
    const int64_t id = NextId(self);
    self.updates.Add(id, UpdateListener{callback, type, userData, id});
    return id;
}

uint8_t UnsubscribeOnAppUpdate(AppVersionNotifierState state, const int64_t id) {
    return Self(state).updates.Remove(id) ? 1 : 0;
}

// Tells every listener of the event's kind; the texts live until each callback returns.
// `inlineOnly` runs background listeners on the calling thread too (the control API). A
// background listener is looked up again on the worker, so one unsubscribed meanwhile is
// not called.
void Tell(AppVersionNotifierImpl& self, const CachedEvent& event, const bool inlineOnly) {
    if (event.install) {
        self.installs.Notify([&](const InstallListener& listener) {
            if (listener.type == BackgroundHandler && !inlineOnly) {
                // The job owns copies of the id and the text, because the event belongs to the
                // flush and may be gone when the worker runs. Only the state is held by reference,
                // which relies on the worker being joined before the lists are destroyed.
                self.worker.Post([&self, id = listener.id, version = event.after] {
                    self.installs.NotifyOne(id, [&](const InstallListener& later) {
                        later.callback(version.c_str(), later.userData);
                    });
                });
            } else {
                listener.callback(event.after.c_str(), listener.userData);
            }
        });
        return;
    }
    self.updates.Notify([&](const UpdateListener& listener) {
        if (listener.type == BackgroundHandler && !inlineOnly) {
            // The whole event is copied here, since the update callback needs both versions.
            self.worker.Post([&self, id = listener.id, event] {
                self.updates.NotifyOne(id, [&](const UpdateListener& later) {
                    later.callback(event.before.c_str(), event.after.c_str(), later.userData);
                });
            });
        } else {
            listener.callback(event.before.c_str(), event.after.c_str(), listener.userData);
        }
    });
}

void FlushCachedEvents(AppVersionNotifierState state) {
    AppVersionNotifierImpl& self = Self(state);
    std::vector<CachedEvent> events;
    {
        const std::lock_guard lock(self.mutex);
        // The swap empties the cache, so a second flush does not repeat the events, and listeners
        // run without the mutex held.
        events.swap(self.cached);
    }
    for (const CachedEvent& event : events) {
        Tell(self, event, false);
    }
}

// Compares the stored version with this build's and stores this build's.
void DetectChange(AppVersionNotifierImpl& self, void* const rootDirProvider) {
    AccountStandin::Store store(AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::NonSynced),
                                "appVersion.json");
    store.ExpectTexts({"version"});
    const Json* stored = store.Data().Find("version");
    if (stored != nullptr && !stored->IsString()) {
        stored = nullptr;  // damaged and kept aside: taken as no version stored
    }
    if (stored == nullptr) {
        // No lock is needed: this runs during instantiation, before any caller has the instance.
        self.cached.push_back(CachedEvent{true, "", self.version});
    } else {
        const std::string before = store.Data().Text("version");
        // With "1.0" stored, version "1.1" caches an update from "1.0" to "1.1"; starting with
        // "1.0" again caches nothing and skips the save below.
        if (before != self.version) {
            self.cached.push_back(CachedEvent{false, before, self.version});
        }
    }
    // The save comes after the event is cached, because it replaces the old version that the event
    // has to report.
    if (stored == nullptr || store.Data().Text("version") != self.version) {
        // Starting from the existing members keeps other entries of the file when the version is
        // replaced.
        Json::Object members = store.Data().Members();
        members["version"] = Json(self.version);
        store.Data() = Json(std::move(members));
        store.Save();
    }
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(app_version_notifier)

RUVO_STANDIN_EXPORT AppVersionNotifierModule* ruvo_app_version_notifier_instantiate(
    void* const logger, void* const rootDirProvider, void* const fileSystem, void* const taskQueue,
    void* const timer, const char* const appVersion) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_app_version_notifier_instantiate failed");
        return nullptr;
    }
    auto* impl = new AppVersionNotifierImpl();
    impl->dependencies = StandinCore::Dependencies{logger, rootDirProvider, fileSystem, taskQueue, timer};
    // A null version is stored as empty text, because a std::string must not be built from a null
    // pointer.
    impl->version = appVersion != nullptr ? appVersion : "";
    // Has to follow the assignment of the version, which it compares and saves.
    DetectChange(*impl, rootDirProvider);
    AppVersionNotifierModule* block = StandinCore::MakeBlock<AppVersionNotifierModule>(
        impl, AppVersionNotifierApi{&GetVersion, &SubscribeOnNewInstall, &UnsubscribeOnNewInstall, &SubscribeOnAppUpdate,
                                    &UnsubscribeOnAppUpdate, &FlushCachedEvents});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_app_version_notifier_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_app_version_notifier_free(AppVersionNotifierModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<AppVersionNotifierImpl>(instance);
    control.CountFree();
    control.Report("ruvo_app_version_notifier_free");
}

RUVO_STANDIN_EXPORT void ruvo_app_version_notifier_standin_fire_install(AppVersionNotifierModule* const instance,
                                                                        const char* const version) {
    // Passing true for inlineOnly makes background listeners run on the calling thread as well, so
    // nothing is posted to the worker.
    Tell(Self(instance->state), CachedEvent{true, "", version != nullptr ? version : ""}, true);
}

RUVO_STANDIN_EXPORT void ruvo_app_version_notifier_standin_fire_update(AppVersionNotifierModule* const instance,
                                                                       const char* const before, const char* const after) {
    AppVersionNotifierImpl& self = Self(instance->state);
    if (before == nullptr) {
        // A null text is passed on as null, which the cached form cannot carry.
        self.updates.Notify(
            [&](const UpdateListener& listener) { listener.callback(nullptr, after, listener.userData); });
        return;
    }
    Tell(self, CachedEvent{false, before, after != nullptr ? after : ""}, true);
}

RUVO_STANDIN_EXPORT const char* ruvo_app_version_notifier_standin_cached(AppVersionNotifierModule* const instance) {
    AppVersionNotifierImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.cachedText.clear();
    for (const CachedEvent& event : self.cached) {
        // The separator goes only between entries. An install of 1.0 reads "install:1.0", an
        // update from 1.0 to 1.1 reads "update:1.0>1.1", and an empty cache gives empty text.
        if (!self.cachedText.empty()) {
            self.cachedText += ';';
        }
        self.cachedText += event.install ? "install:" + event.after : "update:" + event.before + ">" + event.after;
    }
    // The pointer refers to the instance's own string, so it holds only until the next call of
    // this function on that instance or until the instance is freed.
    return self.cachedText.c_str();
}

// Applies to all instances, including existing ones; passing UINT64_MAX brings back the real size
// for that answer.
RUVO_STANDIN_EXPORT void ruvo_app_version_notifier_standin_set_size_answers(const uint64_t first, const uint64_t second) {
    firstSizeAnswer = first;
    secondSizeAnswer = second;
}

// Counts successful copies over all instances; size queries and buffers that are too small do not
// add to it.
RUVO_STANDIN_EXPORT int32_t ruvo_app_version_notifier_standin_filled_count(void) { return filledCount.load(); }

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(app_version_notifier, AppVersionNotifierModule, AppVersionNotifierImpl)
