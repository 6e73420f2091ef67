// libruvo-terms-of-use-views stand-in. A flow asks the terms-of-use library for the status;
// terms already accepted end the flow at once. Otherwise it shows "pages/terms-of-use.html"
// of the game's assets in a popup web view and waits for the page's "accept" message, then
// accepts through the terms-of-use library, closes the view and ends the flow. Cancelling
// a flow's handle detaches its callback only: the popup and the acceptance still run to
// their end. Everything runs on the library's worker thread.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_popup_webview.h"
#include "ruvo_terms_of_use.h"
#include "ruvo_terms_of_use_views.h"

namespace {

// Runs each triggered flow as short steps on one worker: RunFlow asks for the status and opens the
// view, OnMessageFromPage queues the acceptance, and EndFlow reports the end at most once. Between
// the page load and the accept message no step is pending; the open flow is just a record in the
// map. Records stay there until the module is freed, because the worker's tasks and the popup
// listener hold raw pointers to them. The mutex guards the map, the handles, the call log and the
// choice of callback, and is released before a flow's callback is called.
enum : int32_t { AlreadyAccepted = 5 };
// Compared with a popup message's type, while the 5 above is compared with a regulation status;
// the equal numbers are unrelated.
enum : int32_t { CustomMessage = 5 };

struct TermsOfUseViewsImpl;

// One trigger call's state. Its address is the listener's user data and is captured by posted
// tasks, so a record must not be moved or erased while either can still use it.
struct Flow {
    TermsOfUseViewsImpl* owner = nullptr;
    int64_t handle = 0;
    Marshaling_C_API_TermsOfUseViewsTriggerFlowCallback callback = nullptr;
    void* userData = nullptr;
    // Cleared by a cancel under the mutex; EndFlow then marks the flow ended without calling back.
    bool attached = true;
    // Goes from false to true once, on the worker, which turns a second accept message into a
    // no-op.
    bool ended = false;
    // Null before the view is created and again after CloseView, so non-null means there is a view
    // to close.
    Marshaling_C_API_PopupWebviewInstance* view = nullptr;
    // Meaningful only while `view` is non-null.
    uint64_t listener = 0;
};

struct TermsOfUseViewsImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Null is allowed: the status check and the acceptance are then skipped, and the flow goes
    // straight to the popup.
    TermsOfUseModule* termsOfUse = nullptr;
    PopupWebviewModule* popup = nullptr;
    std::string pagePath;
    std::optional<std::string> clientVersion;
    std::mutex mutex;
    // Held through unique_ptr so that a Flow keeps its address; ended and cancelled flows remain
    // as well.
    std::map<int64_t, std::unique_ptr<Flow>> flows;
    int64_t nextHandle = 1;
    // One line per trigger or cancel, such as "trigger 1" then "cancel 1", appended under `mutex`.
    std::string calls;
    StandinCore::Worker worker;  // last: joined before the state goes
};

TermsOfUseViewsImpl& Self(const TermsOfUseViewsState& state) {
    return StandinCore::SelfOf<TermsOfUseViewsImpl>(state);
}

// Picks the callback under the lock and calls it after unlocking, so the callback may trigger or
// cancel a flow without deadlocking on the mutex. A cancel that gets the lock first suppresses the
// call; one that comes later finds the flow already ended.
void EndFlow(TermsOfUseViewsImpl& self, Flow& flow) {
    Marshaling_C_API_TermsOfUseViewsTriggerFlowCallback callback = nullptr;
    void* userData = nullptr;
    {
        const std::lock_guard lock(self.mutex);
        if (flow.ended) {
            return;
        }
        flow.ended = true;
        if (flow.attached) {
            callback = flow.callback;
            userData = flow.userData;
        }
    }
    if (callback != nullptr) {
        callback(userData);
    }
}

// The listener is removed and the view hidden while the instance still exists, and deletion comes
// last. Resetting `view` makes a repeated call do nothing, which lets the free function run this
// over finished flows too.
void CloseView(TermsOfUseViewsImpl& self, Flow& flow) {
    if (self.popup == nullptr || flow.view == nullptr) {
        return;
    }
    const Marshaling_C_API_PopupWebviewInstance view = *flow.view;
    self.popup->api.unsubscribe_message_listener(self.popup->state, view, flow.listener);
    self.popup->api.hide(self.popup->state, view);
    self.popup->api.delete_instance(self.popup->state, flow.view);
    flow.view = nullptr;
}

// The page's messages arrive on the popup library's thread; the flow goes on on ours.
void OnMessageFromPage(Marshaling_C_API_PopupWebviewUserContext, int32_t type, const char* name, const char*,
                       void* userData) {
    auto* const flow = static_cast<Flow*>(userData);
    // The null test must come before the comparison, since building a std::string from null is
    // undefined.
    if (type != CustomMessage || name == nullptr || std::string(name) != "accept") {
        return;
    }
    TermsOfUseViewsImpl& self = *flow->owner;
    self.worker.Post([&self, flow] {
        // Checked inside the task, not before posting: two quick accept messages may both be
        // queued, and the second must find the flow ended by the first.
        if (flow->ended) {
            return;
        }
        if (self.termsOfUse != nullptr) {
            // Accepting comes before the callback, so a caller that asks for the status from its
            // callback does so after this call has returned.
            self.termsOfUse->api.accept_regulation(self.termsOfUse->state, "terms");
        }
        CloseView(self, *flow);
        EndFlow(self, *flow);
    });
}

// Returning without EndFlow means the page is loading and the flow stays open until the accept
// message. Each early exit ends the flow, so the caller still gets its callback when no view can
// be shown.
void RunFlow(TermsOfUseViewsImpl& self, Flow& flow) {
    if (self.termsOfUse != nullptr &&
        self.termsOfUse->api.get_regulation_status(self.termsOfUse->state) == AlreadyAccepted) {
        EndFlow(self, flow);
        return;
    }
    if (self.popup == nullptr) {
        // Nowhere to show the terms: the flow ends without an answer.
        EndFlow(self, flow);
        return;
    }
    const PopupWebviewApi& api = self.popup->api;
    flow.view = api.create_instance(self.popup->state);
    if (flow.view == nullptr) {
        EndFlow(self, flow);
        return;
    }
    // Subscribed before the page loads, so a message sent early in the load has a listener.
    flow.listener = api.subscribe_message_listener(self.popup->state, *flow.view, &OnMessageFromPage, nullptr, &flow);
    // A zero result counts as a failed load: the view is removed and the flow ends with nothing
    // accepted.
    if (api.load_page(self.popup->state, *flow.view, self.pagePath.c_str(), 1) == 0) {
        CloseView(self, flow);
        EndFlow(self, flow);
    }
}

// Returns the handle without waiting for the flow; handles count 1, 2, 3 and are not reused. The
// record is complete before the task is posted, and the callback may run on the worker before the
// caller has stored the handle.
int64_t TriggerFlow(TermsOfUseViewsState state, Marshaling_C_API_TermsOfUseViewsTriggerFlowCallback callback,
                    void* userData) {
    TermsOfUseViewsImpl& self = Self(state);
    Flow* flow = nullptr;
    int64_t handle = 0;
    {
        const std::lock_guard lock(self.mutex);
        handle = self.nextHandle++;
        auto owned = std::make_unique<Flow>();
        owned->owner = &self;
        owned->handle = handle;
        owned->callback = callback;
        owned->userData = userData;
        flow = owned.get();
        self.flows.emplace(handle, std::move(owned));
        self.calls += "trigger " + std::to_string(handle) + "\n";
    }
    self.worker.Post([&self, flow] { RunFlow(self, *flow); });
    return handle;
}

// An unknown handle changes no flow but is still logged.
void CancelTriggerFlow(TermsOfUseViewsState state, int64_t callbackHandle) {
    TermsOfUseViewsImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const auto found = self.flows.find(callbackHandle);
    if (found != self.flows.end()) {
        found->second->attached = false;
    }
    self.calls += "cancel " + std::to_string(callbackHandle) + "\n";
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(terms_of_use_views)

RUVO_STANDIN_EXPORT TermsOfUseViewsModule* ruvo_terms_of_use_views_instantiate(
    void* const logger, void* termsOfUse, void* const deviceInfo, void* const time, void* const tracking,
    void* rootDirProvider, void* const fileSystem, void* const cuidProvider, void* const sessionKeyProvider,
    void* popupWebview, void* const urlLauncher, void* const taskQueue,
    Marshaling_C_API_TermsOfUseViewsConfig config) {
    auto& control = StandinCore::LibraryControl();
    // Tested before anything is allocated, so a requested failure leaves nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_terms_of_use_views_instantiate failed");
        return nullptr;
    }
    auto* impl = new TermsOfUseViewsImpl();
    impl->dependencies = StandinCore::Dependencies{
        logger,     termsOfUse,   deviceInfo,         time,         tracking,    rootDirProvider,
        fileSystem, cuidProvider, sessionKeyProvider, popupWebview, urlLauncher, taskQueue};
    impl->termsOfUse = static_cast<TermsOfUseModule*>(termsOfUse);
    impl->popup = static_cast<PopupWebviewModule*>(popupWebview);
    impl->pagePath = AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::GameAssets) + "/pages/terms-of-use.html";
    // The text is the caller's for the call only.
    if (config.clientVersion != nullptr) {
        impl->clientVersion = std::string(config.clientVersion);
    }
    TermsOfUseViewsModule* block =
        StandinCore::MakeBlock<TermsOfUseViewsModule>(impl, TermsOfUseViewsApi{&TriggerFlow, &CancelTriggerFlow});
    // Without a block nobody else owns `impl`, so it is deleted here.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_terms_of_use_views_instantiate");
    return block;
}

// Queued steps finish first, as they use the Flow records; then views still waiting for an answer
// are closed, without calling their callbacks. The popup module must still be alive here, because
// CloseView calls into it.
RUVO_STANDIN_EXPORT void ruvo_terms_of_use_views_free(TermsOfUseViewsModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    TermsOfUseViewsImpl& self = Self(instance->state);
    self.worker.Drain();
    for (auto& entry : self.flows) {
        CloseView(self, *entry.second);
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<TermsOfUseViewsImpl>(instance);
    control.CountFree();
    control.Report("ruvo_terms_of_use_views_free");
}

// Null when no version was given; otherwise the text belongs to the module and lasts until it is
// freed.
RUVO_STANDIN_EXPORT const char* ruvo_terms_of_use_views_standin_client_version(const TermsOfUseViewsModule* const instance) {
    const auto& version = Self(instance->state).clientVersion;
    return version ? version->c_str() : nullptr;
}

// The pointer refers to the live log, so read it before the next trigger or cancel, which may
// reallocate the text.
RUVO_STANDIN_EXPORT const char* ruvo_terms_of_use_views_standin_calls(const TermsOfUseViewsModule* const instance) {
    TermsOfUseViewsImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.calls.c_str();
}

// A flow waiting for its page has no task queued, so draining does not end it.
RUVO_STANDIN_EXPORT void ruvo_terms_of_use_views_standin_drain(const TermsOfUseViewsModule* const instance) {
    Self(instance->state).worker.Drain();
}

// Calls the stored callback even if the flow was cancelled or has ended, on the caller's thread,
// and leaves the flow's state as it was. An unknown handle does nothing.
RUVO_STANDIN_EXPORT void ruvo_terms_of_use_views_standin_call_detached(const TermsOfUseViewsModule* const instance,
                                                                       const int64_t handle) {
    TermsOfUseViewsImpl& self = Self(instance->state);
    Marshaling_C_API_TermsOfUseViewsTriggerFlowCallback callback = nullptr;
    void* userData = nullptr;
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.flows.find(handle);
        if (found == self.flows.end()) {
            return;
        }
        callback = found->second->callback;
        userData = found->second->userData;
    }
    if (callback != nullptr) {
        callback(userData);
    }
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(terms_of_use_views, TermsOfUseViewsModule, TermsOfUseViewsImpl)
