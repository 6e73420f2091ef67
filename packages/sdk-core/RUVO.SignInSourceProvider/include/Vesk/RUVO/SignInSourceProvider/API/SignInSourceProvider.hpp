/*
 * Ties the shared ValueProviderModule template to the native library for sign-in sources. The
 * descriptor is pure compile-time data: block type, library and symbol names, and the modules it
 * depends on. The class takes its constructors and behaviour from the template and republishes the
 * subscribe callback id under its own name. One source has to define the instantiation declared
 * extern at the end, or users of the template fail to link.
 */
#pragma once
// The sign-in source provider over libruvo-sign-in-source-provider.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"
#include "Vesk/RUVO/SignInSourceProvider/API/ISignInSourceProvider.hpp"

// An incomplete type is enough here, because the descriptor just names it as an alias.
struct SignInSourceProviderModule;

namespace Vesk::RUVO::SignInSourceProvider::API {

struct SignInSourceProviderDescriptor {
    using Block = ::SignInSourceProviderModule;
    static constexpr std::string_view ModuleName = "SignInSourceProvider";
    static constexpr const char* LibraryName = "libruvo-sign-in-source-provider";
    // Both symbols are text, so renaming an export in the C header does not produce a compile
    // error here.
    static constexpr const char* InstantiateSymbol = "ruvo_sign_in_source_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_sign_in_source_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class SignInSourceProvider
    : public ModuleApiBase::Bindings::ValueProviderModule<ISignInSourceProvider,
                                                          SignInSourceProviderDescriptor> {
public:
    using Descriptor = SignInSourceProviderDescriptor;
    static constexpr std::int32_t RuvoSignInSourceProviderApiSubscribeCallbackId = SubscribeCallbackId;

    // (logger, callbackThreadDispatcher = nullptr): a null logger is passed as 0. No instance
    // throws "Unable to instantiate SignInSourceProvider Module.".
    using ValueProviderModule::ValueProviderModule;
};

}  // namespace Vesk::RUVO::SignInSourceProvider::API

extern template class Vesk::RUVO::ModuleApiBase::Bindings::ValueProviderModule<
    Vesk::RUVO::SignInSourceProvider::API::ISignInSourceProvider,
    Vesk::RUVO::SignInSourceProvider::API::SignInSourceProviderDescriptor>;
