// libruvo-sign-in-client-provider stand-in: starts at the invalid id; set stores the value unchecked and
// calls every subscriber with it on the calling thread.
#include "StandinCore/Control.hpp"
#include "StandinCore/Lifecycle.hpp"
#include "StandinCore/SharedValue.hpp"
#include "ruvo_sign_in_client_provider.h"

namespace {

using SignInClientProviderImpl = StandinCore::SharedValue<Marshaling_C_API_SignInClientChangedCallback>;
using Entries = SignInClientProviderImpl::Entries<SignInClientProviderState>;

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(sign_in_client_provider)

RUVO_STANDIN_EXPORT SignInClientProviderModule* ruvo_sign_in_client_provider_instantiate(void* const) {
    return StandinCore::Instantiate<SignInClientProviderModule>(
        "ruvo_sign_in_client_provider_instantiate", new SignInClientProviderImpl(-1),
        SignInClientProviderApi{&Entries::Subscribe, &Entries::Unsubscribe, &Entries::Get, &Entries::Set});
}

RUVO_STANDIN_EXPORT void ruvo_sign_in_client_provider_free(SignInClientProviderModule* const instance) {
    StandinCore::Free<SignInClientProviderImpl>("ruvo_sign_in_client_provider_free", instance);
}
