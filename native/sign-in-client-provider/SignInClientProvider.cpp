// libruvo-sign-in-client-provider stand-in: starts at the invalid id; set stores the value unchecked and
// calls every subscriber with it on the calling thread.
#include <map>
#include <mutex>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_sign_in_client_provider.h"

namespace {

struct Subscriber {
    Marshaling_C_API_SignInClientChangedCallback callback;
    void* userData;
};

struct SignInClientProviderImpl {
    std::mutex mutex;
    int32_t value = -1;
    std::map<int64_t, Subscriber> subscribers;
    int64_t nextHandle = 1;
};

int64_t Subscribe(SignInClientProviderState state, Marshaling_C_API_SignInClientChangedCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<SignInClientProviderImpl>(state);
    if (callback == nullptr) {
        return -1;
    }
    const std::lock_guard lock(self.mutex);
    const int64_t handle = self.nextHandle++;
    self.subscribers.emplace(handle, Subscriber{callback, userData});
    return handle;
}

void Unsubscribe(SignInClientProviderState state, int64_t callbackHandle) {
    auto& self = StandinCore::SelfOf<SignInClientProviderImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.subscribers.erase(callbackHandle);
}

int32_t Get(SignInClientProviderState state) {
    auto& self = StandinCore::SelfOf<SignInClientProviderImpl>(state);
    const std::lock_guard lock(self.mutex);
    return self.value;
}

void Set(SignInClientProviderState state, int32_t value) {
    auto& self = StandinCore::SelfOf<SignInClientProviderImpl>(state);
    std::vector<Subscriber> snapshot;
    {
        const std::lock_guard lock(self.mutex);
        self.value = value;
        for (const auto& entry : self.subscribers) {
            snapshot.push_back(entry.second);
        }
    }
    for (const Subscriber& subscriber : snapshot) {
        subscriber.callback(value, subscriber.userData);
    }
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(sign_in_client_provider)

RUVO_STANDIN_EXPORT SignInClientProviderModule* ruvo_sign_in_client_provider_instantiate(void* const) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_sign_in_client_provider_instantiate failed");
        return nullptr;
    }
    auto* impl = new SignInClientProviderImpl();
    SignInClientProviderModule* block = StandinCore::MakeBlock<SignInClientProviderModule>(impl, SignInClientProviderApi{&Subscribe, &Unsubscribe, &Get, &Set});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_sign_in_client_provider_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_sign_in_client_provider_free(SignInClientProviderModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<SignInClientProviderImpl>(instance);
    control.CountFree();
    control.Report("ruvo_sign_in_client_provider_free");
}
