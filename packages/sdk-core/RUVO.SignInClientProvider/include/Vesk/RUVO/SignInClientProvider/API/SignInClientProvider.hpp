/*
 * Describes one native library to the shared ValueProviderModule template, which supplies the
 * behaviour; the class itself adds a public callback id and the inherited constructors. The
 * descriptor holds the block type, names and dependencies as compile-time data. The extern
 * declaration at the end stops including sources from instantiating the template implicitly, so
 * one source has to define it.
 */
#pragma once
// The sign-in client provider over libruvo-sign-in-client-provider.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"
#include "Vesk/RUVO/SignInClientProvider/API/ISignInClientProvider.hpp"

// Declared only, at global scope, so users of this header do not need the library's C header.
struct SignInClientProviderModule;

namespace Vesk::RUVO::SignInClientProvider::API {

struct SignInClientProviderDescriptor {
    using Block = ::SignInClientProviderModule;
    static constexpr std::string_view ModuleName = "SignInClientProvider";
    static constexpr const char* LibraryName = "libruvo-sign-in-client-provider";
    // Plain text, so the compiler cannot check either symbol name against the C header.
    static constexpr const char* InstantiateSymbol = "ruvo_sign_in_client_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_sign_in_client_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class SignInClientProvider
    : public ModuleApiBase::Bindings::ValueProviderModule<ISignInClientProvider,
                                                          SignInClientProviderDescriptor> {
public:
    using Descriptor = SignInClientProviderDescriptor;
    static constexpr std::int32_t RuvoSignInClientProviderApiSubscribeCallbackId = SubscribeCallbackId;

    // (logger, callbackThreadDispatcher = nullptr): a null logger is passed as 0. No instance
    // throws "Unable to instantiate SignInClientProvider Module.".
    using ValueProviderModule::ValueProviderModule;
};

}  // namespace Vesk::RUVO::SignInClientProvider::API

extern template class Vesk::RUVO::ModuleApiBase::Bindings::ValueProviderModule<
    Vesk::RUVO::SignInClientProvider::API::ISignInClientProvider,
    Vesk::RUVO::SignInClientProvider::API::SignInClientProviderDescriptor>;
