// libruvo-sign-in-source-provider stand-in: starts at the invalid id; set stores the value unchecked and
// calls every subscriber with it on the calling thread.
#include "StandinCore/Control.hpp"
#include "StandinCore/Lifecycle.hpp"
#include "StandinCore/SharedValue.hpp"
#include "ruvo_sign_in_source_provider.h"

namespace {

using SignInSourceProviderImpl = StandinCore::SharedValue<Marshaling_C_API_SignInSourceChangedCallback>;
using Entries = SignInSourceProviderImpl::Entries<SignInSourceProviderState>;

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(sign_in_source_provider)

RUVO_STANDIN_EXPORT SignInSourceProviderModule* ruvo_sign_in_source_provider_instantiate(void* const) {
    return StandinCore::Instantiate<SignInSourceProviderModule>(
        "ruvo_sign_in_source_provider_instantiate", new SignInSourceProviderImpl(97),
        SignInSourceProviderApi{&Entries::Subscribe, &Entries::Unsubscribe, &Entries::Get, &Entries::Set});
}

RUVO_STANDIN_EXPORT void ruvo_sign_in_source_provider_free(SignInSourceProviderModule* const instance) {
    StandinCore::Free<SignInSourceProviderImpl>("ruvo_sign_in_source_provider_free", instance);
}
