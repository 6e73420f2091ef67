// libruvo-identity-views-controller stand-in: the views path copied during instantiate, the view shown or hidden; subscriptions are kept with their callbacks.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_identity_views_controller.h"

namespace {

// State behind one module block; the table functions reach it through Self. The mutex covers the
// two values that change after instantiate, showViewAnswer and visible. dependencies and viewsPath
// are filled before the block is handed out and not written again, so they are read without it.
struct Impl {
    StandinCore::Dependencies dependencies;  // as instantiated
    AccountStandin::Recorder recorder;
    std::mutex mutex;
    // Empty when the config gave a null path, which keeps "no path" apart from an empty path text.
    std::optional<std::string> viewsPath;
    int32_t showViewAnswer = 0;
    bool visible = false;
};

Impl& Self(const IdentityViewsControllerState& state) { return StandinCore::SelfOf<Impl>(state); }

// Load and LoadAndShow only leave a note in the recorder. visible is changed by Show, Hide and
// Unload alone.
void Load(IVCS s) { Self(s).recorder.Note("load"); }
void LoadAndShow(IVCS s) { Self(s).recorder.Note("load_and_show"); }
// Callbacks of several types go into one recorder, so each is cast to void* first. The handle
// answered here is the one UnsubscribeLoad passes to Remove.
int64_t SubscribeLoad(IVCS s, Marshaling_C_API_IdentityLoadedViewCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "subscribe_to_load_webview");
}
void UnsubscribeLoad(IVCS s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribe_to_load_webview"); }
uint8_t Show(IVCS s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    self.visible = true;
    return 1;
}
// Answers the value last set through the set_show_view_answer entry, 0 until then. The argument is
// ignored and visible stays as it is, so IsVisible does not change after this call.
int32_t ShowView(IVCS s, int32_t) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.showViewAnswer;
}
void Hide(IVCS s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    self.visible = false;
}
// Goes through Hide, so IsVisible answers 0 afterwards. Hide takes the mutex itself; it must not
// be held here, as std::mutex cannot be locked twice by one thread.
void Unload(IVCS s) { Hide(s); }
uint8_t IsVisible(IVCS s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.visible ? 1 : 0;
}
uint8_t IsReady(IVCS) { return 1; }
int32_t StatusDebug(IVCS) { return 4; }
int64_t SubscribeEvent(IVCS s, Marshaling_C_API_IdentityViewsViewEventCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "subscribe_to_view_event");
}
void UnsubscribeEvent(IVCS s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribe_to_view_event"); }
int64_t SubscribeNamed(IVCS s, Marshaling_C_API_IdentityViewsProcessNamedEventResultCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "subscribe_to_process_named_event_result");
}
void UnsubscribeNamed(IVCS s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribe_to_process_named_event_result"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(identity_views_controller)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(identity_views_controller, IdentityViewsControllerModule, Self)

RUVO_STANDIN_EXPORT IdentityViewsControllerModule* ruvo_identity_views_controller_instantiate(
    void* const logger, void* const rootDirProvider, void* const fileSystem, void* const popupWebview,
    void* const identityEmailPassword, void* const identity, void* const privacyAndSecurity,
    void* const deviceInfo, void* const urlLauncher, void* const downloader, void* const namedEvents, int32_t,
    Marshaling_C_API_IdentityViewsControllerConfig config) {
    auto& control = StandinCore::LibraryControl();
    // Asked before anything is allocated, so a requested failure leaves nothing to clean up.
    if (control.TakeFailure()) {
        control.Report("ruvo_identity_views_controller_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();
    impl->dependencies = StandinCore::Dependencies{
        logger,     rootDirProvider,    fileSystem, popupWebview, identityEmailPassword,
        identity,   privacyAndSecurity, deviceInfo, urlLauncher,  downloader,
        namedEvents};
    // The text is copied, so the caller may release its config after the call. The null test has
    // to come first, because a std::string cannot be built from a null pointer.
    if (config.identityViewsPath != nullptr) {
        impl->viewsPath = std::string(config.identityViewsPath);
    }
    // The functions are matched to the table by position. Several share a signature, such as Load
    // and Hide, so a swapped pair would still compile and call the wrong one.
    IdentityViewsControllerModule* block = StandinCore::MakeBlock<IdentityViewsControllerModule>(impl, IdentityViewsControllerApi{&Load, &LoadAndShow, &SubscribeLoad, &UnsubscribeLoad, &Show, &ShowView, &Hide, &Unload, &IsVisible, &IsReady, &StatusDebug, &SubscribeEvent, &UnsubscribeEvent, &SubscribeNamed, &UnsubscribeNamed});
    if (block == nullptr) {
        // Without a block nobody else holds impl, so it is deleted here.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_identity_views_controller_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_identity_views_controller_free(IdentityViewsControllerModule* const instance) {
    // A null instance is neither counted nor reported as a free.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_identity_views_controller_free");
}

RUVO_STANDIN_EXPORT const char* ruvo_identity_views_controller_standin_views_path(
    const IdentityViewsControllerModule* const instance) {
    const auto& path = Self(instance->state).viewsPath;
    // The pointer refers to text inside the instance, so it must not be used after the instance is
    // freed.
    return path ? path->c_str() : nullptr;
}

RUVO_STANDIN_EXPORT void ruvo_identity_views_controller_standin_set_show_view_answer(
    const IdentityViewsControllerModule* const instance, const int32_t answer) {
    Impl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.showViewAnswer = answer;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(identity_views_controller, IdentityViewsControllerModule, Impl)
