#pragma once
// The sign-in source provider over libruvo-sign-in-source-provider.
#include <memory>

#include "Vesk/RUVO/SignInSourceProvider/API/ISignInSourceProvider.hpp"
#include "Vesk/RUVO/SignInSourceProvider/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"

namespace Vesk::RUVO::SignInSourceProvider::API {

class SignInSourceProvider : public ModuleApiBase::Bindings::ValueProviderModule<ISignInSourceProvider, Native::NativeRuvo> {
public:
    static constexpr std::int32_t RuvoSignInSourceProviderApiSubscribeCallbackId = SubscribeCallbackId;

    // (logger, callbackThreadDispatcher = nullptr): a null logger is passed as 0. No instance
    // throws "Unable to instantiate SignInSourceProvider Module.".
    using ValueProviderModule::ValueProviderModule;
};

}  // namespace Vesk::RUVO::SignInSourceProvider::API
