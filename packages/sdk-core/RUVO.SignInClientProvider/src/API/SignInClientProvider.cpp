/*
 * Compiles the template instantiation that the header declares extern, and stops the build if the
 * C header's block size or instantiate signature differs from what is asserted here.
 */
#include "Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp"

#include <type_traits>

#include "ruvo_sign_in_client_provider.h"

static_assert(sizeof(SignInClientProviderModule) == 48);
static_assert(std::is_same_v<decltype(&::ruvo_sign_in_client_provider_instantiate),
                             SignInClientProviderModule* (*)(void*)>);

template class Vesk::RUVO::ModuleApiBase::Bindings::ValueProviderModule<
    Vesk::RUVO::SignInClientProvider::API::ISignInClientProvider,
    Vesk::RUVO::SignInClientProvider::API::SignInClientProviderDescriptor>;
