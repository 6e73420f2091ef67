// libruvo-terms-of-use stand-in. The player's acceptance is kept in "termsOfUse.json" under
// the SDK's synced folder; a regulation check or an acceptance tells the attached
// subscribers the status on the library's worker thread. Unsubscribing detaches the
// subscriber's callback only, once no call to it is running: the check or acceptance under
// way still runs to its end. A check or an acceptance that cannot be saved changes nothing
// (the store logs the file and why) and is told with the result UNDEFINED instead of
// SUCCESS, so the terms show again rather than being taken as accepted for this run only.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_terms_of_use.h"

namespace {

using AccountStandin::Json;

enum : int32_t { RequiredNeverAcceptedCompliant = 1, AlreadyAccepted = 5 };
enum : int32_t { ResultSuccess = 1, ResultUndefined = 4 };

struct Subscriber {
    Marshaling_C_API_TermsOfUseSubscribeCallback callback = nullptr;
    void* userData = nullptr;
};

struct TermsOfUseImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    Marshaling_C_API_TermsOfUseConfig config{};
    std::mutex mutex;
    AccountStandin::Store store;
    StandinCore::SubscriberList<Subscriber> subscribers;
    StandinCore::SubscriberList<Subscriber> detached;  // unsubscribed: reached by the test control only
    std::map<int64_t, Subscriber> known;               // subscribed, to move one to `detached`
    int64_t nextHandle = 1;
    std::string calls;
    int32_t forcedStatus = -1;
    StandinCore::Worker worker;  // last: joined before the state goes
};

TermsOfUseImpl& Self(const TermsOfUseState& state) { return StandinCore::SelfOf<TermsOfUseImpl>(state); }

int32_t StoredStatus(TermsOfUseImpl& self) {
    return self.store.Data().Text("acceptedType").empty() ? RequiredNeverAcceptedCompliant : AlreadyAccepted;
}

void Notify(TermsOfUseImpl& self, const Marshaling_C_API_TermsOfUseData& data, const bool detachedToo = false) {
    const auto call = [&](const Subscriber& subscriber) { subscriber.callback(data, subscriber.userData); };
    self.subscribers.Notify(call);
    if (detachedToo) {
        self.detached.Notify(call);
    }
}

// Replaces the stored members and saves them; a failed save restores the previous members
// and answers false. A store unreadable at start runs in memory.
bool SaveMembers(TermsOfUseImpl& self, Json::Object members) { return self.store.Replace(Json(std::move(members))); }

void NotifyStatus(TermsOfUseImpl& self, const int32_t result) {
    std::string text;
    int32_t status = 0;
    {
        const std::lock_guard lock(self.mutex);
        status = StoredStatus(self);
        text = Json(Json::Object{{"acceptedType", Json(self.store.Data().Text("acceptedType"))},
                                 {"minDisplayVersion", Json(self.store.Data().Text("minDisplayVersion"))}})
                   .Dump();
    }
    Notify(self, Marshaling_C_API_TermsOfUseData{text.c_str(), status, result});
}

int64_t Subscribe(TermsOfUseState state, Marshaling_C_API_TermsOfUseSubscribeCallback callback, void* userData) {
    TermsOfUseImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    if (callback == nullptr) {
        return -1;
    }
    const int64_t handle = self.nextHandle++;
    self.subscribers.Add(handle, Subscriber{callback, userData});
    self.known.emplace(handle, Subscriber{callback, userData});
    self.calls += "subscribe " + std::to_string(handle) + "\n";
    return handle;
}

// Returns once no call to the subscriber is running or can start (except from inside it).
void Unsubscribe(TermsOfUseState state, int64_t handle) {
    TermsOfUseImpl& self = Self(state);
    {
        const std::lock_guard lock(self.mutex);
        self.calls += "unsubscribe " + std::to_string(handle) + "\n";
    }
    if (self.subscribers.Remove(handle)) {
        const std::lock_guard lock(self.mutex);
        const auto subscriber = self.known.extract(handle);
        if (!subscriber.empty()) {
            self.detached.Add(handle, subscriber.mapped());
        }
    }
}

void StartRegulationCheck(TermsOfUseState state, const char* minDisplayVersion) {
    TermsOfUseImpl& self = Self(state);
    bool saved = true;
    {
        const std::lock_guard lock(self.mutex);
        Json::Object members = self.store.Data().Members();
        members["minDisplayVersion"] = Json(std::string(minDisplayVersion != nullptr ? minDisplayVersion : ""));
        saved = SaveMembers(self, std::move(members));
    }
    self.worker.Post([&self, saved] { NotifyStatus(self, saved ? ResultSuccess : ResultUndefined); });
}

int32_t GetRegulationStatus(TermsOfUseState state) {
    TermsOfUseImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    if (self.forcedStatus >= 0) {
        const int32_t status = self.forcedStatus;
        self.forcedStatus = -1;
        return status;
    }
    return StoredStatus(self);
}

void AcceptRegulation(TermsOfUseState state, const char* termsOfUseType) {
    TermsOfUseImpl& self = Self(state);
    bool saved = true;
    {
        const std::lock_guard lock(self.mutex);
        Json::Object members = self.store.Data().Members();
        members["acceptedType"] = Json(std::string(termsOfUseType != nullptr && *termsOfUseType != 0 ? termsOfUseType : "terms"));
        saved = SaveMembers(self, std::move(members));
    }
    self.worker.Post([&self, saved] { NotifyStatus(self, saved ? ResultSuccess : ResultUndefined); });
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(terms_of_use)

RUVO_STANDIN_EXPORT TermsOfUseModule* ruvo_terms_of_use_instantiate(
    void* const logger, void* const deviceInfo, void* const jsonRpc, void* const trackingIdProvider,
    void* const fileSystem, void* rootDirProvider, void* const urlProvider, void* const cuidProvider,
    void* const sessionKeyProvider, void* const cloudStorage, Marshaling_C_API_TermsOfUseConfig config) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_terms_of_use_instantiate failed");
        return nullptr;
    }
    auto* impl = new TermsOfUseImpl();
    impl->dependencies = StandinCore::Dependencies{
        logger,          deviceInfo,  jsonRpc,      trackingIdProvider, fileSystem,
        rootDirProvider, urlProvider, cuidProvider, sessionKeyProvider, cloudStorage};
    impl->config = config;
    impl->store = AccountStandin::Store(AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::Synced),
                                        "termsOfUse.json");
    impl->store.ExpectTexts({"acceptedType", "minDisplayVersion"});
    TermsOfUseModule* block = StandinCore::MakeBlock<TermsOfUseModule>(
        impl, TermsOfUseApi{&Subscribe, &Unsubscribe, &StartRegulationCheck, &GetRegulationStatus, &AcceptRegulation});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_terms_of_use_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_terms_of_use_free(TermsOfUseModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<TermsOfUseImpl>(instance);
    control.CountFree();
    control.Report("ruvo_terms_of_use_free");
}

RUVO_STANDIN_EXPORT uint8_t ruvo_terms_of_use_standin_config(const TermsOfUseModule* const instance) {
    return Self(instance->state).config.useCloudstorage;
}

RUVO_STANDIN_EXPORT const char* ruvo_terms_of_use_standin_calls(const TermsOfUseModule* const instance) {
    TermsOfUseImpl& self = Self(instance->state);
    self.worker.Drain();
    const std::lock_guard lock(self.mutex);
    return self.calls.c_str();
}

RUVO_STANDIN_EXPORT void ruvo_terms_of_use_standin_notify(const TermsOfUseModule* const instance,
                                                          const Marshaling_C_API_TermsOfUseData data) {
    Notify(Self(instance->state), data, true);
}

RUVO_STANDIN_EXPORT void ruvo_terms_of_use_standin_force_status(const TermsOfUseModule* const instance,
                                                                const int32_t status) {
    TermsOfUseImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.forcedStatus = status;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(terms_of_use, TermsOfUseModule, TermsOfUseImpl)
