// libruvo-identity stand-in. The account (core user id, sign-in source, user name, merges)
// is kept in "identity.json" under the SDK's nonSynced folder. Every request is answered on
// the instance's worker thread, as a device library would: connect reports CONNECTING,
// then fills the connection data (a fresh random session key each time) before it calls
// the success callbacks, so a callback may read the data at once and call back into the
// table. No lock is held while a callback runs. The session key is never reported.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Arena.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "ruvo_cuid_provider.h"
#include "ruvo_identity.h"
#include "ruvo_session_key_provider.h"

namespace {

using AccountStandin::Json;

// Result codes for the failure callbacks and connectionResultCode. InternalError answers a save
// that failed, NoSession a name change while not connected, and Cancelled a merge conflict solved
// with resolution 0.
enum : int32_t { Success = 0, Cancelled = 6, InternalError = 7, NoSession = 18 };
// Disconnected has to stay 0: a value-initialised connection, as at the start and after a logout,
// then reads as disconnected without being set.
enum : int32_t { Disconnected = 0, Connecting = 1, Connected = 2 };

// Callbacks are stored as untyped pointers so that one struct serves each kind. The meaning of the
// slots depends on the kind, and the code that calls a slot must cast it back to the type it was
// registered with.
struct Subscription {
    void* first = nullptr;   // the success / event callback
    void* second = nullptr;  // the failure callback
    void* third = nullptr;   // the merge-conflict flow's failure callback
    void* userData = nullptr;
};

// One table per kind of subscription, by handle.
enum Kind { Connect, AccountData, UserName, MergeConflict, ConnectionState, LoggedOut, MergeStatus,
            // KindCount sizes the subscriptions array, so a new kind goes before it.
            SessionExpired, Migration, KindCount };

struct IdentityImpl {
    // Kept in the order of the instantiate parameters. PublishConnection reads positions 1 and 2,
    // and the dependency entry hands out the same positions, so the order must not change on its
    // own.
    std::vector<void*> dependencies;
    Marshaling_C_API_IdentityConfig config{};
    std::string clientVersion;

    // Guards the members below it that calls and worker tasks share. It is not recursive:
    // Snapshot, Subscribe and the Call functions built on Snapshot lock it themselves and must be
    // called without it.
    std::mutex mutex;
    AccountStandin::Store store;
    std::map<int64_t, Subscription> subscriptions[KindCount];
    // One counter serves all the kinds, so a handle is not repeated in another table.
    int64_t nextHandle = 1;
    Marshaling_C_API_IdentityConnectionData connection{};
    std::string sessionKey;  // the text connection.sessionKey points at
    StandinCore::Arena keys;  // keys handed out stay valid until free
    // One-shot result for the next connect to fail with; 0 means no failure is asked for.
    int32_t failNextConnect = 0;
    int32_t connectCount = 0;
    // Source user id first, target second. Filled when a conflict is raised, taken out when
    // SolveMergeConflict runs.
    std::optional<std::pair<int64_t, int64_t>> pendingConflict;
    // No value makes GetAuthenticationInfo answer null, while an empty vector makes it answer a
    // list with count 0.
    std::optional<std::vector<Marshaling_C_API_IdentityAuthenticationInfo>> authInfos =
        std::vector<Marshaling_C_API_IdentityAuthenticationInfo>{{0, 1}};
    int32_t discardCount = 0;
    const void* lastDiscarded = nullptr;
    std::string userName;
    bool damageReported = false;
    bool accountUnsaved = false;  // the account in memory has not reached the file yet

    // Declared last: destroyed first, so the thread is joined before the state goes.
    StandinCore::Worker worker;
};

IdentityImpl& Self(const IdentityState& state) { return StandinCore::SelfOf<IdentityImpl>(state); }

// Copies the subscriptions under the lock so that the callers can run callbacks without it. A
// callback may therefore subscribe or unsubscribe. The change counts from the next snapshot on: a
// subscription removed during a round is still called in that round. The map is ordered by handle,
// so callbacks run in the order they were subscribed.
std::vector<Subscription> Snapshot(IdentityImpl& self, const Kind kind) {
    const std::lock_guard lock(self.mutex);
    std::vector<Subscription> out;
    for (const auto& entry : self.subscriptions[kind]) {
        out.push_back(entry.second);
    }
    return out;
}

// Callback is named by the caller and must be the type registered for this kind, since the cast
// switches off the compiler's check. The user data goes last, after the arguments.
template <typename Callback, typename... Args>
void CallFirst(IdentityImpl& self, const Kind kind, Args... args) {
    for (const Subscription& s : Snapshot(self, kind)) {
        if (s.first != nullptr) {
            reinterpret_cast<Callback>(s.first)(args..., s.userData);
        }
    }
}

// The failure callback normally sits in the second slot. MergeConflict keeps its success callback
// there, so its callers pass third = true to reach the failure callback in the third slot.
void CallFailure(IdentityImpl& self, const Kind kind, const int32_t result, const bool third = false) {
    for (const Subscription& s : Snapshot(self, kind)) {
        void* const callback = third ? s.third : s.second;
        if (callback != nullptr) {
            reinterpret_cast<Marshaling_C_API_IdentityFailureCallback>(callback)(result, s.userData);
        }
    }
}

// The success callback is in the first slot, except for MergeConflict, whose first slot holds the
// conflict callback; its caller passes second = true.
void CallSuccess(IdentityImpl& self, const Kind kind, const bool second = false) {
    for (const Subscription& s : Snapshot(self, kind)) {
        void* const callback = second ? s.second : s.first;
        if (callback != nullptr) {
            reinterpret_cast<Marshaling_C_API_IdentitySuccessCallback>(callback)(s.userData);
        }
    }
}

void AnnounceState(IdentityImpl& self, const int32_t state) {
    CallFirst<Marshaling_C_API_IdentityConnectionStateChangeCallback>(self, ConnectionState, state);
}

// Handles start at 1 and rise by one for each subscription of whatever kind. Subscribing to
// Connect and then to UserName gives 1 and 2. Null callbacks are stored as well and skipped when
// the kind is called.
int64_t Subscribe(const IdentityState& state, const Kind kind, void* first, void* second, void* third,
                  void* userData) {
    IdentityImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const int64_t handle = self.nextHandle++;
    self.subscriptions[kind].emplace(handle, Subscription{first, second, third, userData});
    return handle;
}

// An unknown handle, or one that belongs to another kind, erases nothing.
void Unsubscribe(const IdentityState& state, const Kind kind, const int64_t handle) {
    IdentityImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    self.subscriptions[kind].erase(handle);
}

// The stored account, made on first connect. A stored id of the wrong kind (a text, a real
// number, 0) is damage: the file is kept aside before a new account replaces it. A new
// account made after damage, or one held in memory because the file cannot be read, is logged.
// Nothing when the new account could not be saved: an account the next start would not find
// is never handed out (each start would make another). It is saved again at the next connect.
std::optional<int64_t> StoredUserId(IdentityImpl& self) {
    Json& data = self.store.Data();
    const Json* const stored = data.Find("coreUserId");
    // A missing id becomes 0, so the tests below treat it like an unusable one. The stored pointer
    // tells the two apart: only an id that was present makes the file be kept aside.
    int64_t userId = stored != nullptr ? data.Int("coreUserId") : 0;
    if (userId > 0 && !self.accountUnsaved) {
        return userId;
    }
    if (userId <= 0) {
        if (stored != nullptr) {
            self.store.KeepAside("coreUserId is not a positive integer");
        }
        userId = AccountStandin::NewUserId();
        // Starts from the present members, so the others, such as userName and merges, outlive the
        // new id. signInSource keeps its stored value and falls back to 1.
        Json::Object members = data.Members();
        members["coreUserId"] = Json(userId);
        members["signInSource"] = Json(data.Int("signInSource", 1));
        members["createdBy"] = Json("automatic_connect");
        data = Json(std::move(members));
        // Returns before the save, leaving accountUnsaved alone. Later connects then find the id
        // in memory and answer the same account.
        if (self.store.Unreadable()) {
            StandinCore::Warn(self.store.Path().string() + ": unreadable, this session's account is held in memory only");
            return userId;
        }
        if (self.store.Damaged() && !self.damageReported) {
            self.damageReported = true;  // a later logout's new account is no damage
            StandinCore::Warn(self.store.Path().string() + ": the stored account was damaged, a new account is made");
        }
    }
    // Reached with a new account and with an earlier one whose save failed. The flag follows the
    // outcome, so a save that succeeds lets later connects take the early return above.
    self.accountUnsaved = !self.store.Save();
    if (self.accountUnsaved) {
        return std::nullopt;
    }
    return userId;
}

// Replaces the stored members and saves them; a failed save (logged by the store) restores
// the previous members and answers false. A store unreadable at start runs in memory.
bool SaveMembers(IdentityImpl& self, Json::Object members) { return self.store.Replace(Json(std::move(members))); }

// The new connection's user id and session key go to the libraries that hand them on
// (tracking fills the core user id, the URL provider signs with the key) before anyone
// hears of the connection.
void PublishConnection(IdentityImpl& self) {
    int64_t userId = 0;
    std::string key;
    {
        const std::lock_guard lock(self.mutex);
        userId = self.connection.coreUserId;
        key = self.sessionKey;
    }
    // Position 1 is cuidProvider and position 2 sessionKeyProvider, as listed in
    // ruvo_identity_instantiate.
    if (auto* const cuid = static_cast<CuidProviderModule*>(self.dependencies[1])) {
        cuid->api.set(cuid->state, userId);
    }
    if (auto* const sessionKeys = static_cast<SessionKeyProviderModule*>(self.dependencies[2])) {
        sessionKeys->api.set(sessionKeys->state, key.c_str());
    }
}

// Runs on the worker thread. The connection is filled under the lock, which is released before the
// callbacks, because Snapshot takes it again. On success the order is: providers, Connected state,
// Connect callbacks, AccountData callbacks. On failure the state listeners hear Disconnected
// before the failure callbacks get the result.
void RunConnect(IdentityImpl& self) {
    AnnounceState(self, Connecting);
    int32_t failure = 0;
    {
        const std::lock_guard lock(self.mutex);
        // Taken and cleared together, so it spoils one connect only. After fail_next_connect with
        // 18 this connect answers 18 and the following one goes ahead. StoredUserId is not asked
        // in that case, so a failure that was asked for makes no account.
        failure = self.failNextConnect;
        self.failNextConnect = 0;
        const std::optional<int64_t> userId = failure == 0 ? StoredUserId(self) : std::nullopt;
        if (failure == 0 && !userId) {
            failure = InternalError;  // the account could not be saved
        }
        if (failure == 0) {
            self.sessionKey = AccountStandin::NewSessionKey();
            self.connection.coreUserId = *userId;
            self.connection.authenticationMethod = 0;
            self.connection.connectionState = Connected;
            self.connection.connectionResultCode = Success;
            self.connection.signInSource = static_cast<int32_t>(self.store.Data().Int("signInSource", 1));
            self.connection.signInClient = 0;
            // The pointer handed out comes from the arena, not from sessionKey, whose text is
            // replaced at the next connect. Data read earlier by a caller keeps its key text until
            // the instance is freed.
            self.connection.sessionKey = self.keys.Keep(self.sessionKey);
            // Counts successful connects only.
            ++self.connectCount;
        } else {
            // Only the state and the result code change here; the user id and key of an earlier
            // connection stay in the data.
            self.connection.connectionState = Disconnected;
            self.connection.connectionResultCode = failure;
        }
    }
    if (failure != 0) {
        AnnounceState(self, Disconnected);
        CallFailure(self, Connect, failure);
        return;
    }
    PublishConnection(self);
    AnnounceState(self, Connected);
    CallSuccess(self, Connect);
    CallSuccess(self, AccountData);
}

// Returns before the connect has run; the outcome arrives through the subscriptions. The task
// holds a reference to the instance, which works because the worker is joined before the rest of
// the state is destroyed.
void AutomaticConnect(IdentityState state) {
    IdentityImpl& self = Self(state);
    self.worker.Post([&self] { RunConnect(self); });
}

void LogoutAsAnonymous(IdentityState state) {
    IdentityImpl& self = Self(state);
    self.worker.Post([&self] {
        int64_t userId = 0;
        {
            const std::lock_guard lock(self.mutex);
            // Read before the connection is reset, as the LoggedOut callbacks are given the id
            // that was just left.
            userId = self.connection.coreUserId;
            self.connection = Marshaling_C_API_IdentityConnectionData{};
            // The next connect makes a new anonymous account. When the logout cannot be saved
            // it holds in memory: that connect saves its new account over the old one.
            Json::Object members = self.store.Data().Members();
            // With the member gone, StoredUserId sees no stored id instead of a damaged one, so it
            // makes a new account without keeping the file aside. Other members, such as merges,
            // remain.
            members.erase("coreUserId");
            // Written straight into the store's data and not through SaveMembers, which would
            // bring the old account back if the save failed.
            self.store.Data() = Json(std::move(members));
            // The account that may have been waiting for a save is gone, so nothing is left to
            // save again.
            self.accountUnsaved = false;
            if (!self.store.Save() && !self.store.Unreadable()) {
                StandinCore::Warn(self.store.Path().string() +
                                  ": the logout is held in memory only; a restart before the next connect keeps the account");
            }
        }
        AnnounceState(self, Disconnected);
        CallFirst<Marshaling_C_API_IdentityUserLoggedOutCallback>(self, LoggedOut, userId);
    });
}

// Nothing is retried in the background, so there is nothing to resume or stop. A failed connect is
// tried again when AutomaticConnect is called.
void ResumeRetries(IdentityState) {}
void StopRetries(IdentityState) {}

// Before the first connect the user id is 0, though a name loaded from the store is already given.
// An empty name is answered as null; any other is placed in the arena, so the pointer does not
// depend on userName, which a later update replaces.
Marshaling_C_API_IdentityAccountData GetCurrentAccount(IdentityState state) {
    IdentityImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    Marshaling_C_API_IdentityAccountData account{};
    account.userId = self.connection.coreUserId;
    account.name = self.userName.empty() ? nullptr : self.keys.Keep(self.userName);
    account.authenticationMethod = self.connection.authenticationMethod;
    return account;
}

// Answers a copy, so later changes of state do not show in it and the caller has to ask again.
Marshaling_C_API_IdentityConnectionData GetConnectionData(IdentityState state) {
    IdentityImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    return self.connection;
}

// The list belongs to the caller, who gives it back through DiscardAuthenticationInfo. That
// function releases both parts with std::free, so both must come from calloc here. An empty vector
// gives count 0 and a null authInfos.
Marshaling_C_API_IdentityAuthenticationInfoList* GetAuthenticationInfo(IdentityState state) {
    IdentityImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    if (!self.authInfos) {
        return nullptr;
    }
    auto* list = static_cast<Marshaling_C_API_IdentityAuthenticationInfoList*>(
        std::calloc(1, sizeof(Marshaling_C_API_IdentityAuthenticationInfoList)));
    if (list == nullptr) {
        return nullptr;
    }
    list->count = static_cast<int32_t>(self.authInfos->size());
    if (!self.authInfos->empty()) {
        list->authInfos = static_cast<Marshaling_C_API_IdentityAuthenticationInfo*>(
            std::calloc(self.authInfos->size(), sizeof(Marshaling_C_API_IdentityAuthenticationInfo)));
        if (list->authInfos != nullptr) {
            std::memcpy(list->authInfos, self.authInfos->data(),
                        self.authInfos->size() * sizeof(Marshaling_C_API_IdentityAuthenticationInfo));
        }
    }
    return list;
}

void DiscardAuthenticationInfo(IdentityState state, Marshaling_C_API_IdentityAuthenticationInfoList* list) {
    IdentityImpl& self = Self(state);
    {
        const std::lock_guard lock(self.mutex);
        ++self.discardCount;
        // Only the address is remembered, for comparing. The list is released right below, so the
        // pointer must not be followed.
        self.lastDiscarded = list;
    }
    if (list != nullptr) {
        std::free(list->authInfos);
        std::free(list);
    }
}

void UpdateUserName(IdentityState state, const char* newUserName) {
    IdentityImpl& self = Self(state);
    // Copied before posting, because the caller's text may be gone when the worker gets to it.
    // Null is treated as an empty name.
    const std::string name = newUserName != nullptr ? newUserName : "";
    self.worker.Post([&self, name] {
        bool connected = false;
        bool saved = true;
        {
            const std::lock_guard lock(self.mutex);
            connected = self.connection.connectionState == Connected;
            if (connected && !name.empty()) {
                Json::Object members = self.store.Data().Members();
                members["userName"] = Json(name);
                saved = SaveMembers(self, std::move(members));
                // The name in memory follows the file: after a failed save GetCurrentAccount still
                // gives the old name.
                if (saved) {
                    self.userName = name;
                }
            }
        }
        // The order decides the answer when several things are wrong: an empty name without a
        // connection gives NoSession (18), and the same name while connected gives 13. The lock
        // has been released by now, so the callbacks may call back into the table.
        if (!connected) {
            CallFailure(self, UserName, NoSession);
        } else if (name.empty()) {
            CallFailure(self, UserName, 13);
        } else if (!saved) {
            CallFailure(self, UserName, InternalError);
        } else {
            CallSuccess(self, UserName);
        }
    });
}

int64_t SubscribeToConnect(IdentityState s, Marshaling_C_API_IdentitySuccessCallback ok,
                           Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    return Subscribe(s, Connect, reinterpret_cast<void*>(ok), reinterpret_cast<void*>(fail), nullptr, userData);
}
void UnsubscribeToConnect(IdentityState s, int64_t h) { Unsubscribe(s, Connect, h); }
int64_t SubscribeToAccountDataReceived(IdentityState s, Marshaling_C_API_IdentitySuccessCallback ok,
                                       Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    return Subscribe(s, AccountData, reinterpret_cast<void*>(ok), reinterpret_cast<void*>(fail), nullptr, userData);
}
void UnsubscribeToAccountDataReceived(IdentityState s, int64_t h) { Unsubscribe(s, AccountData, h); }
int64_t SubscribeToUpdateUserNameReceived(IdentityState s, Marshaling_C_API_IdentitySuccessCallback ok,
                                          Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    return Subscribe(s, UserName, reinterpret_cast<void*>(ok), reinterpret_cast<void*>(fail), nullptr,
                     userData);
}
void UnsubscribeToUpdateUserNameReceived(IdentityState s, int64_t h) { Unsubscribe(s, UserName, h); }
int64_t SubscribeToSolveMergeConflict(IdentityState s, Marshaling_C_API_IdentityMergeConflictCallback conflict,
                                      Marshaling_C_API_IdentitySuccessCallback ok,
                                      Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    // first: conflict, second: success, third: failure.
    return Subscribe(s, MergeConflict, reinterpret_cast<void*>(conflict), reinterpret_cast<void*>(ok),
                     reinterpret_cast<void*>(fail), userData);
}
void UnsubscribeToSolveMergeConflict(IdentityState s, int64_t h) { Unsubscribe(s, MergeConflict, h); }

// Cancel keeps both accounts; source or target keeps that account as the current one and
// records the merge.
void SolveMergeConflict(IdentityState state, int32_t resolution) {
    IdentityImpl& self = Self(state);
    self.worker.Post([&self, resolution] {
        std::optional<std::pair<int64_t, int64_t>> conflict;
        {
            const std::lock_guard lock(self.mutex);
            // Taken out before the resolution is looked at, so a conflict is answered once.
            // Cancelling or passing an unknown resolution uses it up too, and a second call then
            // gets 13. Only a failed save puts it back.
            conflict = self.pendingConflict;
            self.pendingConflict.reset();
        }
        if (!conflict) {
            CallFailure(self, MergeConflict, 13, true);
            return;
        }
        if (resolution == 0) {
            CallFailure(self, MergeConflict, Cancelled, true);
            return;
        }
        if (resolution != 1 && resolution != 2) {
            CallFailure(self, MergeConflict, 13, true);
            return;
        }
        // For a conflict raised with source 10 and target 20, resolution 1 keeps 10 and resolution
        // 2 keeps 20.
        const int64_t kept = resolution == 1 ? conflict->first : conflict->second;
        // Read without the mutex: connection is written only by tasks on the worker, and this is
        // one of them. It must come before the change below, since the merge status reports the
        // old id.
        const int64_t old = self.connection.coreUserId;
        bool saved = true;
        {
            const std::lock_guard lock(self.mutex);
            Json::Object members = self.store.Data().Members();
            members["coreUserId"] = Json(kept);
            // Earlier merges are carried over and the new one is added at the end. Solving 10 and
            // 20 with resolution 2 adds source 10, target 20, kept 20.
            Json::Array merges = members.count("merges") != 0 ? members["merges"].Items() : Json::Array{};
            merges.push_back(Json(Json::Object{{"source", Json(conflict->first)}, {"target", Json(conflict->second)},
                                               {"kept", Json(kept)}}));
            members["merges"] = Json(std::move(merges));
            // The connection takes the kept id only after the save, so the id in use and the
            // stored one do not drift apart when the save fails.
            saved = SaveMembers(self, std::move(members));
            if (saved) {
                self.connection.coreUserId = kept;
            } else {
                self.pendingConflict = conflict;  // still to be solved
            }
        }
        if (!saved) {
            CallFailure(self, MergeConflict, InternalError, true);  // both accounts stay as they were
            return;
        }
        CallSuccess(self, MergeConflict, true);
        // With 10 connected and 20 kept, the listeners get 10 as the old id and 20 as the new one.
        // They are called after the success callbacks.
        const Marshaling_C_API_IdentityAuthenticationMergeStatusData status{0, 0, old, kept};
        CallFirst<Marshaling_C_API_IdentityAuthenticationMergeStatusCallback>(self, MergeStatus, status);
    });
}

int64_t SubscribeToConnectionStateChange(IdentityState s, Marshaling_C_API_IdentityConnectionStateChangeCallback cb,
                                         void* userData) {
    return Subscribe(s, ConnectionState, reinterpret_cast<void*>(cb), nullptr, nullptr, userData);
}
void UnsubscribeToConnectionStateChange(IdentityState s, int64_t h) { Unsubscribe(s, ConnectionState, h); }
int64_t SubscribeToUserLoggedOut(IdentityState s, Marshaling_C_API_IdentityUserLoggedOutCallback cb, void* userData) {
    return Subscribe(s, LoggedOut, reinterpret_cast<void*>(cb), nullptr, nullptr, userData);
}
void UnsubscribeToConnectionUserLoggedOut(IdentityState s, int64_t h) { Unsubscribe(s, LoggedOut, h); }
int64_t SubscribeToAuthenticationMergeStatus(IdentityState s,
                                             Marshaling_C_API_IdentityAuthenticationMergeStatusCallback cb,
                                             void* userData) {
    return Subscribe(s, MergeStatus, reinterpret_cast<void*>(cb), nullptr, nullptr, userData);
}
void UnsubscribeToAuthenticationMergeStatus(IdentityState s, int64_t h) { Unsubscribe(s, MergeStatus, h); }
int64_t SubscribeToSessionExpired(IdentityState s, Marshaling_C_API_IdentitySessionExpiredCallback cb, void* userData) {
    return Subscribe(s, SessionExpired, reinterpret_cast<void*>(cb), nullptr, nullptr, userData);
}
void UnsubscribeToSessionExpired(IdentityState s, int64_t h) { Unsubscribe(s, SessionExpired, h); }
int64_t SubscribeToMigrationStatus(IdentityState s, Marshaling_C_API_IdentityMigrationStatusCallback cb,
                                   void* userData) {
    return Subscribe(s, Migration, reinterpret_cast<void*>(cb), nullptr, nullptr, userData);
}
void UnsubscribeToMigrationStatus(IdentityState s, int64_t h) { Unsubscribe(s, Migration, h); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(identity)

RUVO_STANDIN_EXPORT IdentityModule* ruvo_identity_instantiate(
    void* logger, void* cuidProvider, void* sessionKeyProvider, void* trackingIdProvider, void* jsonRpc, void* time,
    void* timer, void* deviceInfo, void* signInClientProvider, void* signInSourceProvider, void* fileSystem,
    void* rootDirProvider, void* tracking, void* breadcrumb, void* urlProvider, void* cloudstorage,
    int64_t /*cloudTrackingVeskAppId*/, const char* cloudTrackingClientVersion, Marshaling_C_API_IdentityConfig config) {
    auto& control = StandinCore::LibraryControl();
    // Checked first, so a requested failure returns before the instance and its worker exist.
    if (control.TakeFailure()) {
        control.Report("ruvo_identity_instantiate failed");
        return nullptr;
    }
    auto* impl = new IdentityImpl();
    impl->dependencies = {logger,         cuidProvider,         sessionKeyProvider, trackingIdProvider,
                          jsonRpc,        time,                 timer,              deviceInfo,
                          signInClientProvider, signInSourceProvider, fileSystem,  rootDirProvider,
                          tracking,       breadcrumb,           urlProvider,        cloudstorage};
    impl->config = config;
    impl->clientVersion = cloudTrackingClientVersion != nullptr ? cloudTrackingClientVersion : "";
    // The store must be in place before userName is read from it. No lock is needed up to the end
    // of this function, as no other code has the instance yet and no task has been posted.
    impl->store = AccountStandin::Store(AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::NonSynced),
                                        "identity.json");
    impl->userName = impl->store.Data().Text("userName");
    // The table is filled by position. The unsubscribe functions share one signature, so a swapped
    // pair would compile and erase from the wrong kind.
    IdentityModule* block = StandinCore::MakeBlock<IdentityModule>(
        impl, IdentityApi{&AutomaticConnect,
                          &LogoutAsAnonymous,
                          &ResumeRetries,
                          &StopRetries,
                          &GetCurrentAccount,
                          &GetConnectionData,
                          &GetAuthenticationInfo,
                          &DiscardAuthenticationInfo,
                          &UpdateUserName,
                          &SubscribeToConnect,
                          &UnsubscribeToConnect,
                          &SubscribeToAccountDataReceived,
                          &UnsubscribeToAccountDataReceived,
                          &SubscribeToUpdateUserNameReceived,
                          &UnsubscribeToUpdateUserNameReceived,
                          &SubscribeToSolveMergeConflict,
                          &UnsubscribeToSolveMergeConflict,
                          &SolveMergeConflict,
                          &SubscribeToConnectionStateChange,
                          &UnsubscribeToConnectionStateChange,
                          &SubscribeToUserLoggedOut,
                          &UnsubscribeToConnectionUserLoggedOut,
                          &SubscribeToAuthenticationMergeStatus,
                          &UnsubscribeToAuthenticationMergeStatus,
                          &SubscribeToSessionExpired,
                          &UnsubscribeToSessionExpired,
                          &SubscribeToMigrationStatus,
                          &UnsubscribeToMigrationStatus});
    if (block == nullptr) {
        // No block took over impl, so it is deleted here, which also ends its worker.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_identity_instantiate");
    return block;
}

// Must not be called from one of the callbacks: they run on the worker thread, which is joined
// while the instance is destroyed, and a thread cannot join itself. Null is ignored and not
// counted.
RUVO_STANDIN_EXPORT void ruvo_identity_free(IdentityModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<IdentityImpl>(instance);
    control.CountFree();
    control.Report("ruvo_identity_free");
}

// config is written once, in instantiate, so it is read without the mutex.
RUVO_STANDIN_EXPORT Marshaling_C_API_IdentityConfig ruvo_identity_standin_config(const IdentityModule* const instance) {
    return Self(instance->state).config;
}

// Positions run from 0 (logger) to 15 (cloudstorage). -1 or 16 gives null, the same answer as for
// a dependency that was passed as null.
RUVO_STANDIN_EXPORT void* ruvo_identity_standin_dependency(const IdentityModule* const instance, const int32_t index) {
    const auto& deps = Self(instance->state).dependencies;
    return index >= 0 && static_cast<std::size_t>(index) < deps.size() ? deps[static_cast<std::size_t>(index)] : nullptr;
}

// Calls the worker without holding the mutex, because the queued tasks need it to finish.
RUVO_STANDIN_EXPORT void ruvo_identity_standin_drain(const IdentityModule* const instance) {
    Self(instance->state).worker.Drain();
}

// Changes the state alone: the user id and session key stay readable. UpdateUserName answers
// NoSession from then on, until a new connect succeeds. State listeners are told before the
// SessionExpired ones.
RUVO_STANDIN_EXPORT void ruvo_identity_standin_drop_connection(const IdentityModule* const instance) {
    IdentityImpl& self = Self(instance->state);
    self.worker.Post([&self] {
        {
            const std::lock_guard lock(self.mutex);
            self.connection.connectionState = Disconnected;
        }
        AnnounceState(self, Disconnected);
        CallSuccess(self, SessionExpired);
    });
}

// Takes effect at once instead of being queued, so a connect that is already posted but has not
// yet read the value will fail with it. Passing 0 withdraws an earlier request.
RUVO_STANDIN_EXPORT void ruvo_identity_standin_fail_next_connect(const IdentityModule* const instance,
                                                                const int32_t result) {
    IdentityImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.failNextConnect = result;
}

RUVO_STANDIN_EXPORT int32_t ruvo_identity_standin_connect_count(const IdentityModule* const instance) {
    IdentityImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.connectCount;
}

RUVO_STANDIN_EXPORT void ruvo_identity_standin_raise_merge_conflict(const IdentityModule* const instance,
                                                                   const int64_t sourceUserId,
                                                                   const int64_t targetUserId) {
    IdentityImpl& self = Self(instance->state);
    self.worker.Post([&self, sourceUserId, targetUserId] {
        {
            const std::lock_guard lock(self.mutex);
            // Stored before the callbacks run, so one of them may call SolveMergeConflict straight
            // away; that task runs after this one. Raising another conflict replaces one still
            // unsolved.
            self.pendingConflict = std::make_pair(sourceUserId, targetUserId);
        }
        CallFirst<Marshaling_C_API_IdentityMergeConflictCallback>(self, MergeConflict, sourceUserId, targetUserId);
    });
}

RUVO_STANDIN_EXPORT void ruvo_identity_standin_set_authentication_infos(
    const IdentityModule* const instance, const Marshaling_C_API_IdentityAuthenticationInfo* const infos,
    const int32_t count) {
    IdentityImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // A negative count stands for "no list" and makes GetAuthenticationInfo answer null. A count
    // of 0 stores an empty vector, which is answered as a list with no entries.
    if (count < 0) {
        self.authInfos.reset();
        return;
    }
    self.authInfos = std::vector<Marshaling_C_API_IdentityAuthenticationInfo>(infos, infos + count);
}

RUVO_STANDIN_EXPORT int32_t ruvo_identity_standin_discard_count(const IdentityModule* const instance) {
    IdentityImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.discardCount;
}

// For comparing with an address the caller received earlier. The list itself was already freed
// when it was discarded.
RUVO_STANDIN_EXPORT const void* ruvo_identity_standin_last_discarded(const IdentityModule* const instance) {
    IdentityImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.lastDiscarded;
}
