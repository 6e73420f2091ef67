/*
 * Compiles the template instantiation that the header declares extern, and stops the build if the
 * C header's block size or instantiate signature differs from what is asserted here.
 */
#include "Vesk/RUVO/SignInSourceProvider/API/SignInSourceProvider.hpp"

#include <type_traits>

#include "ruvo_sign_in_source_provider.h"

static_assert(sizeof(SignInSourceProviderModule) == 48);
static_assert(std::is_same_v<decltype(&::ruvo_sign_in_source_provider_instantiate),
                             SignInSourceProviderModule* (*)(void*)>);

template class Vesk::RUVO::ModuleApiBase::Bindings::ValueProviderModule<
    Vesk::RUVO::SignInSourceProvider::API::ISignInSourceProvider,
    Vesk::RUVO::SignInSourceProvider::API::SignInSourceProviderDescriptor>;
