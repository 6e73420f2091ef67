// libruvo-identity-email-password stand-in. Accounts live in "emailAccounts.json" under the
// SDK's nonSynced folder, by email address: the core user id and the password as a salted
// PBKDF2-HMAC-SHA256 hash (a fresh 16-byte salt per password). No password is kept, written,
// reported or compared in the clear; the copies made for a request are wiped after hashing.
// Every request is answered on the instance's worker thread to the subscribers of its kind.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_identity_email_password.h"

namespace {

using AccountStandin::Json;

// Result codes handed to the failure callbacks. The Run functions also use 0 locally for "no
// failure", so no code here may be 0.
enum : int32_t {
    CredentialsAlreadyUsed = 12,
    InvalidParameters = 13,
    InvalidCredentials = 14,
    InternalError = 7,
    NoSession = 18,
};
// The kind of identity reported beside the user id when an authenticate succeeds.
constexpr int32_t EmailAndPassword = 1;
// Used for new hashes only. Each entry stores its own count and Verify reads that, so changing
// this leaves existing accounts valid.
constexpr int Iterations = 100000;
constexpr std::size_t SaltBytes = 16;
// Verify refuses a stored hash of another length, so changing this would lock out every account
// already saved.
constexpr std::size_t HashBytes = 32;

// KindCount is no request kind. It is the default of an unfilled Subscription, which therefore
// matches no request and is not called.
enum Kind { Authenticate, Link, CheckPassword, UpdateEmail, UpdatePassword, KindCount };

struct Subscription {
    Kind kind = KindCount;
    // Untyped because the signature depends on kind: authenticate callbacks take the identity data
    // and userData, the others take userData alone. The kind must match the type cast back to, in
    // RunAuthenticate or in Succeed.
    void* success = nullptr;
    Marshaling_C_API_IdentityFailureCallback failure = nullptr;
    void* userData = nullptr;
};

// A password copy that is wiped when it goes.
class Secret {
public:
    // A null password becomes an empty one, so the Empty checks cover both.
    explicit Secret(const char* text) : text_(text != nullptr ? text : "") {}
    ~Secret() { OPENSSL_cleanse(text_.data(), text_.size()); }
    // Declaring the copy constructor also leaves the class without a move. Moving a closure that
    // holds a Secret therefore copies the text, and each copy is wiped by its own destructor; a
    // moved-from string could keep characters that nobody wipes.
    Secret(const Secret& other) : text_(other.text_) {}
    Secret& operator=(const Secret&) = delete;
    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

private:
    std::string text_;
};

// Two lowercase digits per byte, high half first: 0xA7 gives "a7". Unhex reads this form back.
std::string Hex(const unsigned char* bytes, const std::size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += Digits[bytes[i] >> 4];
        out += Digits[bytes[i] & 0xf];
    }
    return out;
}

// Gives no value for an odd length or for a character outside 0-9 and a-f; uppercase digits are
// refused too, since Hex does not write them. Empty text gives an empty vector rather than no
// value, so a caller that needs a length must check it.
std::optional<std::vector<unsigned char>> Unhex(const std::string& text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto digit = [](const char c) -> int {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "a7" the digits are 10 and 7, so the byte is 10 * 16 + 7 = 167.
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return out;
}

// The same password, salt and iteration count give the same hash, which is what lets Verify
// recompute it. No value means that OpenSSL reported a failure, and callers must not treat that as
// a match.
std::optional<std::array<unsigned char, HashBytes>> Derive(const Secret& password, const std::vector<unsigned char>& salt,
                                                           const int iterations) {
    std::array<unsigned char, HashBytes> hash{};
    if (PKCS5_PBKDF2_HMAC(password.Text().data(), static_cast<int>(password.Text().size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(hash.size()),
                          hash.data()) != 1) {
        return std::nullopt;
    }
    return hash;
}

// A stored account entry for a new password; none when the random source fails.
std::optional<Json::Object> NewCredentials(const Secret& password, const int64_t coreUserId) {
    std::vector<unsigned char> salt(SaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        return std::nullopt;
    }
    const auto hash = Derive(password, salt, Iterations);
    if (!hash) {
        return std::nullopt;
    }
    // Salt and iteration count are stored with the hash because Verify cannot repeat the
    // derivation without them.
    return Json::Object{{"coreUserId", Json(coreUserId)},
                        {"kdf", Json("pbkdf2-hmac-sha256")},
                        {"iterations", Json(static_cast<int64_t>(Iterations))},
                        {"salt", Json(Hex(salt.data(), salt.size()))},
                        {"hash", Json(Hex(hash->data(), hash->size()))}};
}

// Recomputes the hash with the entry's own salt and count, then compares. A damaged entry counts
// as a wrong password, not as an error of its own.
bool Verify(const Json& account, const Secret& password) {
    const auto salt = Unhex(account.Text("salt"));
    const auto stored = Unhex(account.Text("hash"));
    const int64_t iterations = account.Int("iterations");
    // The count comes from the file, so it is bounded before use: the upper limit fits an int for
    // the cast below and keeps a damaged entry from occupying the worker for very long. The length
    // check must come before the comparison, which reads HashBytes bytes from both sides.
    if (!salt || !stored || stored->size() != HashBytes || iterations < 1 || iterations > 10000000) {
        return false;
    }
    const auto hash = Derive(password, *salt, static_cast<int>(iterations));
    // CRYPTO_memcmp takes the same time wherever the first difference is, so timing does not tell
    // how much of the hash matched.
    return hash && CRYPTO_memcmp(hash->data(), stored->data(), HashBytes) == 0;
}

struct EmailPasswordImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // May be null; ConnectedUserId then answers 0 and every link ends with NoSession.
    IdentityModule* identity = nullptr;
    // Guards store, currentEmail and nextHandle. It is not recursive, and Add and Logout take it,
    // so the Run functions release it before they call subscribers; a callback may then subscribe
    // or log out.
    std::mutex mutex;
    AccountStandin::Store store;
    StandinCore::SubscriberList<Subscription> subscriptions;
    int64_t nextHandle = 1;
    std::string currentEmail;  // the account signed in or linked last
    StandinCore::Worker worker;  // last: joined before the state goes
};

EmailPasswordImpl& Self(const IEPS& state) { return StandinCore::SelfOf<EmailPasswordImpl>(state); }

// Calls `call` with each subscription of the kind, through the list, so an unsubscribe
// waits for a call that is running.
template <typename Call>
void ForEachOf(EmailPasswordImpl& self, const Kind kind, Call&& call) {
    self.subscriptions.Notify([&](const Subscription& s) {
        if (s.kind == kind) {
            call(s);
        }
    });
}

// Subscribers without a failure callback are skipped. Call it without holding the mutex.
void Fail(EmailPasswordImpl& self, const Kind kind, const int32_t result) {
    ForEachOf(self, kind, [&](const Subscription& s) {
        if (s.failure != nullptr) {
            s.failure(result, s.userData);
        }
    });
}

// Not for Authenticate, whose success callbacks have another signature; RunAuthenticate calls
// those itself.
void Succeed(EmailPasswordImpl& self, const Kind kind) {
    ForEachOf(self, kind, [&](const Subscription& s) {
        if (s.success != nullptr) {
            reinterpret_cast<Marshaling_C_API_IdentitySuccessCallback>(s.success)(s.userData);
        }
    });
}

// Returns a copy, so edits to it reach the store only through SaveAccounts. The caller holds the
// mutex from this read to the save, or a change made in between would be lost.
Json::Object Accounts(EmailPasswordImpl& self) {
    const Json* const accounts = self.store.Data().Find("accounts");
    return accounts != nullptr ? accounts->Members() : Json::Object{};
}

// Stores the accounts; a failed save (logged by the store) keeps the previous ones and
// answers false. A store unreadable at start runs in memory.
bool SaveAccounts(EmailPasswordImpl& self, Json::Object accounts) {
    // Starts from all members of the document, so anything stored beside "accounts" survives the
    // save.
    Json::Object members = self.store.Data().Members();
    members["accounts"] = Json(std::move(accounts));
    return self.store.Replace(Json(std::move(members)));
}

int64_t ConnectedUserId(EmailPasswordImpl& self) {
    if (self.identity == nullptr) {
        return 0;
    }
    return self.identity->api.get_connection_data(self.identity->state).coreUserId;
}

// Runs on the worker. It checks the pair against the stored accounts and reports the linked user
// id; it neither creates an account nor writes to the store.
void RunAuthenticate(EmailPasswordImpl& self, const std::string& email, const Secret& password) {
    if (email.empty() || password.Empty()) {
        Fail(self, Authenticate, InvalidParameters);
        return;
    }
    // Carries the outcome out of the locked block; it stays empty unless the password matched.
    std::optional<int64_t> userId;
    {
        const std::lock_guard lock(self.mutex);
        const Json::Object accounts = Accounts(self);
        const auto found = accounts.find(email);
        // An unknown address and a wrong password answer alike.
        if (found != accounts.end() && Verify(found->second, password)) {
            userId = found->second.Int("coreUserId");
            // Set only on success, so a failed attempt leaves the earlier account current.
            self.currentEmail = email;
        }
    }
    if (!userId) {
        Fail(self, Authenticate, InvalidCredentials);
        return;
    }
    const Marshaling_C_API_IdentityData data{*userId, EmailAndPassword};
    ForEachOf(self, Authenticate, [&](const Subscription& s) {
        if (s.success != nullptr) {
            reinterpret_cast<Marshaling_C_API_IdentityDataSuccessCallback>(s.success)(data, s.userData);
        }
    });
}

// Binds a new address and password to the user the identity module has connected now. The link is
// refused without a connected user or when the address already has an account.
void RunLink(EmailPasswordImpl& self, const std::string& email, const Secret& password) {
    if (email.empty() || password.Empty()) {
        Fail(self, Link, InvalidParameters);
        return;
    }
    // Asked before the mutex is taken, so the call into the identity module does not run under
    // this instance's lock.
    const int64_t userId = ConnectedUserId(self);
    if (userId <= 0) {
        Fail(self, Link, NoSession);
        return;
    }
    int32_t failure = 0;
    {
        const std::lock_guard lock(self.mutex);
        Json::Object accounts = Accounts(self);
        if (accounts.count(email) != 0) {
            failure = CredentialsAlreadyUsed;
        } else if (auto entry = NewCredentials(password, userId)) {
            accounts[email] = Json(std::move(*entry));
            // The address becomes current only after the save succeeded; otherwise currentEmail
            // would name an account the store does not hold.
            if (SaveAccounts(self, std::move(accounts))) {
                self.currentEmail = email;
            } else {
                failure = InternalError;
            }
        } else {
            failure = InternalError;
        }
    }
    failure != 0 ? Fail(self, Link, failure) : Succeed(self, Link);
}

// Takes no address: it checks against currentEmail, so it needs an earlier authenticate or link.
// After Logout, currentEmail is empty, and since no request here stores an account under an empty
// address, the result is NoSession.
void RunCheckPassword(EmailPasswordImpl& self, const Secret& password) {
    bool valid = false;
    bool signedIn = false;
    {
        const std::lock_guard lock(self.mutex);
        const Json::Object accounts = Accounts(self);
        const auto found = accounts.find(self.currentEmail);
        signedIn = found != accounts.end();
        // The signedIn test must come first, because found may be the end iterator.
        valid = signedIn && Verify(found->second, password);
    }
    !signedIn ? Fail(self, CheckPassword, NoSession)
              : valid ? Succeed(self, CheckPassword) : Fail(self, CheckPassword, InvalidCredentials);
}

// Moves an account to another address. It looks the account up by the given address, not by
// currentEmail, so the account need not be the current one.
void RunUpdateEmail(EmailPasswordImpl& self, const std::string& email, const std::string& newEmail,
                    const Secret& password) {
    int32_t failure = 0;
    {
        const std::lock_guard lock(self.mutex);
        Json::Object accounts = Accounts(self);
        const auto found = accounts.find(email);
        if (newEmail.empty()) {
            // The order of the checks decides what is told: that the new address is taken is
            // reported only once the password has matched.
            failure = InvalidParameters;
        } else if (found == accounts.end() || !Verify(found->second, password)) {
            failure = InvalidCredentials;
        } else if (accounts.count(newEmail) != 0) {
            // Also the answer when both addresses are equal, as the account itself is then found.
            // Without this, the erase below would remove the entry just written.
            failure = CredentialsAlreadyUsed;
        } else {
            // The entry moves unchanged, because the hash depends on the password and salt but not
            // on the address. It must be copied before the erase, which invalidates found.
            accounts[newEmail] = found->second;
            accounts.erase(email);
            if (!SaveAccounts(self, std::move(accounts))) {
                failure = InternalError;
            } else if (self.currentEmail == email) {
                // Follows the rename so that later password requests still find the account.
                // Another current account is left alone.
                self.currentEmail = newEmail;
            }
        }
    }
    failure != 0 ? Fail(self, UpdateEmail, failure) : Succeed(self, UpdateEmail);
}

// Acts on the current account and needs its old password.
void RunUpdatePassword(EmailPasswordImpl& self, const Secret& password, const Secret& newPassword) {
    int32_t failure = 0;
    {
        const std::lock_guard lock(self.mutex);
        Json::Object accounts = Accounts(self);
        const auto found = accounts.find(self.currentEmail);
        if (found == accounts.end()) {
            failure = NoSession;
        } else if (newPassword.Empty()) {
            failure = InvalidParameters;
        } else if (!Verify(found->second, password)) {
            // Comes before NewCredentials, so a new salt and hash are made only after the old
            // password matched.
            failure = InvalidCredentials;
        } else if (auto entry = NewCredentials(newPassword, found->second.Int("coreUserId"))) {
            // Replaces the whole entry, with a new salt and the current iteration count, and
            // carries over the user id. The address stays the same, so currentEmail needs no
            // change.
            found->second = Json(std::move(*entry));
            if (!SaveAccounts(self, std::move(accounts))) {
                failure = InternalError;
            }
        } else {
            failure = InternalError;
        }
    }
    failure != 0 ? Fail(self, UpdatePassword, failure) : Succeed(self, UpdatePassword);
}

// Null becomes empty, which the Run functions answer with a failure code instead of reading a null
// pointer.
std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

void DoAuthenticate(IEPS s, const char* email, const char* password) {
    EmailPasswordImpl& self = Self(s);
    // The captures are built on the calling thread before Post is entered, so the caller's strings
    // need to live only for this call. self is held by reference, which works because the worker
    // is joined before the other members are destroyed.
    self.worker.Post([&self, email = TextOf(email), secret = Secret(password)] { RunAuthenticate(self, email, secret); });
}
void DoLink(IEPS s, const char* email, const char* password) {
    EmailPasswordImpl& self = Self(s);
    self.worker.Post([&self, email = TextOf(email), secret = Secret(password)] { RunLink(self, email, secret); });
}
void DoCheckPassword(IEPS s, const char* password) {
    EmailPasswordImpl& self = Self(s);
    self.worker.Post([&self, secret = Secret(password)] { RunCheckPassword(self, secret); });
}
void DoUpdateEmail(IEPS s, const char* email, const char* newEmail, const char* password) {
    EmailPasswordImpl& self = Self(s);
    self.worker.Post([&self, email = TextOf(email), newEmail = TextOf(newEmail), secret = Secret(password)] {
        RunUpdateEmail(self, email, newEmail, secret);
    });
}
void DoUpdatePassword(IEPS s, const char* password, const char* newPassword) {
    EmailPasswordImpl& self = Self(s);
    // Both passwords are held as Secret, so the old and the new one are each wiped when the
    // closure goes.
    self.worker.Post([&self, secret = Secret(password), fresh = Secret(newPassword)] {
        RunUpdatePassword(self, secret, fresh);
    });
}

// Handles count up from 1 and are not reused within an instance. Null callbacks are accepted and
// skipped when an answer is delivered.
int64_t Add(IEPS s, const Kind kind, void* success, Marshaling_C_API_IdentityFailureCallback failure, void* userData) {
    EmailPasswordImpl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    const int64_t handle = self.nextHandle++;
    self.subscriptions.Add(handle, Subscription{kind, success, failure, userData});
    return handle;
}

int64_t SubscribeToAuthenticate(IEPS s, Marshaling_C_API_IdentityDataSuccessCallback ok,
                                Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    // RunAuthenticate casts this back to the same type; the other four kinds are cast back in
    // Succeed.
    return Add(s, Authenticate, reinterpret_cast<void*>(ok), fail, userData);
}
int64_t SubscribeToLink(IEPS s, Marshaling_C_API_IdentitySuccessCallback ok, Marshaling_C_API_IdentityFailureCallback fail,
                        void* userData) {
    return Add(s, Link, reinterpret_cast<void*>(ok), fail, userData);
}
int64_t SubscribeToCheckPassword(IEPS s, Marshaling_C_API_IdentitySuccessCallback ok,
                                 Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    return Add(s, CheckPassword, reinterpret_cast<void*>(ok), fail, userData);
}
int64_t SubscribeToUpdateEmailAddress(IEPS s, Marshaling_C_API_IdentitySuccessCallback ok,
                                      Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    return Add(s, UpdateEmail, reinterpret_cast<void*>(ok), fail, userData);
}
int64_t SubscribeToUpdatePassword(IEPS s, Marshaling_C_API_IdentitySuccessCallback ok,
                                  Marshaling_C_API_IdentityFailureCallback fail, void* userData) {
    return Add(s, UpdatePassword, reinterpret_cast<void*>(ok), fail, userData);
}

// Returns once no call to the subscription is running or can start (except from inside it).
void Unsubscribe(IEPS s, int64_t handle) {
    Self(s).subscriptions.Remove(handle);
}

// Takes effect at once on the calling thread rather than through the worker. A password check
// still queued at that moment therefore finds no current account and answers NoSession. The stored
// accounts are kept.
void Logout(IEPS s) {
    EmailPasswordImpl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    self.currentEmail.clear();
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(identity_email_password)

RUVO_STANDIN_EXPORT IdentityEmailPasswordModule* ruvo_identity_email_password_instantiate(
    void* const logger, void* const jsonRpc, void* const urlProvider, void* identity,
    void* const trackingIdProvider, void* const breadcrumb) {
    auto& control = StandinCore::LibraryControl();
    // Tested before anything is allocated, so this exit has nothing to free.
    if (control.TakeFailure()) {
        control.Report("ruvo_identity_email_password_instantiate failed");
        return nullptr;
    }
    auto* impl = new EmailPasswordImpl();
    impl->dependencies =
        StandinCore::Dependencies{logger, jsonRpc, urlProvider, identity, trackingIdProvider, breadcrumb};
    impl->identity = static_cast<IdentityModule*>(identity);
    // The accounts sit beside the identity library's own store.
    std::string folder;
    // Without an identity module, or if any step below fails, folder stays empty and instantiation
    // still goes on.
    if (impl->identity != nullptr) {
        Dl_info self{};
        // Finds the path this library was loaded from, so that the identity library can be looked
        // up in the same directory.
        if (dladdr(reinterpret_cast<const void*>(&ruvo_identity_email_password_instantiate), &self) != 0 &&
            self.dli_fname != nullptr) {
            const std::string library =
                (std::filesystem::path(self.dli_fname).parent_path() / "libruvo-identity.so").string();
            // RTLD_NOLOAD gives a handle only if the library is already loaded. Loading it afresh
            // would bring in code that did not create impl->identity.
            if (void* const handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
                using DependencyOf = void* (*)(const IdentityModule*, int32_t);
                if (const auto dependencyOf =
                        reinterpret_cast<DependencyOf>(dlsym(handle, "ruvo_identity_standin_dependency"))) {
                    folder = AccountStandin::FolderOf(dependencyOf(impl->identity, 11), AccountStandin::Folder::NonSynced);
                }
                // Balances the reference dlopen added. The folder has been copied into a string by
                // then.
                dlclose(handle);
            }
        }
    }
    impl->store = AccountStandin::Store(folder, "emailAccounts.json");
    // The entries are matched to the table's fields by position. Several share a signature, such
    // as DoAuthenticate and DoLink, so a swapped pair would still compile and call the wrong
    // request.
    IdentityEmailPasswordModule* block = StandinCore::MakeBlock<IdentityEmailPasswordModule>(
        impl, IdentityEmailPasswordApi{&DoAuthenticate, &DoLink, &DoCheckPassword, &DoUpdateEmail, &DoUpdatePassword,
                                       &SubscribeToAuthenticate, &SubscribeToLink, &SubscribeToCheckPassword,
                                       &SubscribeToUpdateEmailAddress, &SubscribeToUpdatePassword, &Unsubscribe,
                                       &Logout});
    if (block == nullptr) {
        // Without a block nothing else owns impl, so it is deleted here.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_identity_email_password_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_identity_email_password_free(IdentityEmailPasswordModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<EmailPasswordImpl>(instance);
    control.CountFree();
    control.Report("ruvo_identity_email_password_free");
}

RUVO_STANDIN_EXPORT void ruvo_identity_email_password_standin_drain(const IdentityEmailPasswordModule* const instance) {
    Self(instance->state).worker.Drain();
}

RUVO_STANDIN_EXPORT const char* ruvo_identity_email_password_standin_store_path(
    const IdentityEmailPasswordModule* const instance) {
    // The store's own path: its text lives as long as the instance (no thread-local copy,
    // which the leak checker would walk at exit).
    return Self(instance->state).store.Path().c_str();
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(identity_email_password, IdentityEmailPasswordModule, EmailPasswordImpl)
