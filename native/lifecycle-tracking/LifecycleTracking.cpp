// libruvo-lifecycle-tracking stand-in: records what it is told; a test knob makes it
// rewrite the caller's version record, as a library that fills the list in would.
#include <mutex>
#include <optional>
#include <string>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_lifecycle_tracking.h"

namespace {

// What one instance has been told. The callbacks write it through the state handle, and the
// standin entries below read it back.
struct LifecycleTrackingImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    int32_t appStarts = 0;
    int32_t focusGains = 0;
    std::string lastBuildString;
    // Kept only as an address to compare with the one the caller passed. It is not read through
    // here, so the caller's array may be gone by then.
    const void* lastVersions = nullptr;
    uint32_t lastCount = 0;
};

// Guards rewriteName, which belongs to the whole library and not to one instance: a name set once
// affects the starts of every instance.
std::mutex rewriteMutex;
// nullopt leaves the caller's records alone. An empty string is a real value and is written like
// any other name.
std::optional<std::string> rewriteName;

void OnAppStart(LifecycleTrackingState state, const char* buildString, const char*, const char*,
                Marshaling_C_API_AppClientModuleVersion* versions, uint32_t count) {
    auto& self = StandinCore::SelfOf<LifecycleTrackingImpl>(state);
    ++self.appStarts;
    // A null build string is stored as "", because a std::string must not be assigned from a null
    // pointer.
    self.lastBuildString = buildString != nullptr ? buildString : "";
    self.lastVersions = versions;
    self.lastCount = count;
    const std::lock_guard lock(rewriteMutex);
    // Only the name of the first record is replaced; its other fields and the later records stay
    // as the caller filled them. The lock is held so that the text cannot be swapped while its
    // pointer is being taken.
    if (versions != nullptr && rewriteName) {
        // Lives as long as the knob's text: until the next set.
        versions->name = rewriteName->c_str();
    }
}

void OnAppGotFocus(LifecycleTrackingState state) { ++StandinCore::SelfOf<LifecycleTrackingImpl>(state).focusGains; }

// Goes from the public block to its implementation through the same state handle that the
// callbacks receive.
const LifecycleTrackingImpl& SelfOfBlock(const LifecycleTrackingModule* instance) {
    return StandinCore::SelfOf<LifecycleTrackingImpl>(instance->state);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(lifecycle_tracking)

RUVO_STANDIN_EXPORT LifecycleTrackingModule* ruvo_lifecycle_tracking_instantiate_android(
    void* const logger, void* const trackingIdProvider, void* const signInSourceProvider,
    void* const cuidProvider, void* const deviceInfo, void* const time, void* const timer,
    void* const fileSystem, void* const rootDirProvider, void* const tracking, void* const jsonRpc,
    void* const urlProvider, void* const androidInfo, void* const androidActivityProvider, int32_t) {
    auto& control = StandinCore::LibraryControl();
    // Tested before anything is allocated, so a forced failure has nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_lifecycle_tracking_instantiate_android failed");
        return nullptr;
    }
    auto* impl = new LifecycleTrackingImpl();
    // Filled by position. Every one of the 14 parameters is a void*, so the compiler will not
    // notice two that are swapped; keep this list in the order of the parameters. The trailing
    // int32_t is ignored.
    impl->dependencies = StandinCore::Dependencies{logger,
                                                   trackingIdProvider,
                                                   signInSourceProvider,
                                                   cuidProvider,
                                                   deviceInfo,
                                                   time,
                                                   timer,
                                                   fileSystem,
                                                   rootDirProvider,
                                                   tracking,
                                                   jsonRpc,
                                                   urlProvider,
                                                   androidInfo,
                                                   androidActivityProvider};
    LifecycleTrackingModule* block =
        StandinCore::MakeBlock<LifecycleTrackingModule>(impl, LifecycleTrackingApi{&OnAppStart, &OnAppGotFocus});
    // Without a block nothing else refers to impl, so it is deleted here. Once a block exists,
    // impl must live as long as the block, since the callbacks reach it through the state, and
    // ruvo_lifecycle_tracking_free ends both.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_lifecycle_tracking_instantiate_android");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_lifecycle_tracking_free(LifecycleTrackingModule* const instance) {
    // Freeing null does nothing, and is neither counted nor reported.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    // The implementation type is named explicitly because the block's own type does not reveal it.
    // It must match the type given to MakeBlock.
    StandinCore::FreeBlock<LifecycleTrackingImpl>(instance);
    control.CountFree();
    control.Report("ruvo_lifecycle_tracking_free");
}

RUVO_STANDIN_EXPORT int32_t ruvo_lifecycle_tracking_standin_app_starts(const LifecycleTrackingModule* i) {
    return SelfOfBlock(i).appStarts;
}
RUVO_STANDIN_EXPORT int32_t ruvo_lifecycle_tracking_standin_focus_gains(const LifecycleTrackingModule* i) {
    return SelfOfBlock(i).focusGains;
}
// The pointer leads into the instance's own string, so copy the text before the next app start or
// the free. Before the first start it is "".
RUVO_STANDIN_EXPORT const char* ruvo_lifecycle_tracking_standin_last_build_string(const LifecycleTrackingModule* i) {
    return SelfOfBlock(i).lastBuildString.c_str();
}
// Null before the first start, and also after a start that passed no versions.
RUVO_STANDIN_EXPORT const void* ruvo_lifecycle_tracking_standin_last_versions_address(const LifecycleTrackingModule* i) {
    return SelfOfBlock(i).lastVersions;
}
RUVO_STANDIN_EXPORT uint32_t ruvo_lifecycle_tracking_standin_last_versions_count(const LifecycleTrackingModule* i) {
    return SelfOfBlock(i).lastCount;
}
// Null switches the rewriting off. A new name takes effect at the next app start; records already
// rewritten are not revisited, so their name pointers must not be used after this call.
RUVO_STANDIN_EXPORT void ruvo_lifecycle_tracking_standin_set_rewrite_name(const char* name) {
    const std::lock_guard lock(rewriteMutex);
    rewriteName = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(lifecycle_tracking, LifecycleTrackingModule, LifecycleTrackingImpl)
