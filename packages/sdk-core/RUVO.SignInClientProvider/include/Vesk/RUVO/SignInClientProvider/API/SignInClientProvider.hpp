#pragma once
// The sign-in client provider over libruvo-sign-in-client-provider.
#include <memory>

#include "Vesk/RUVO/SignInClientProvider/API/ISignInClientProvider.hpp"
#include "Vesk/RUVO/SignInClientProvider/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"

namespace Vesk::RUVO::SignInClientProvider::API {

class SignInClientProvider : public ModuleApiBase::Bindings::ValueProviderModule<ISignInClientProvider, Native::NativeRuvo> {
public:
    static constexpr std::int32_t RuvoSignInClientProviderApiSubscribeCallbackId = SubscribeCallbackId;

    // (logger, callbackThreadDispatcher = nullptr): a null logger is passed as 0. No instance
    // throws "Unable to instantiate SignInClientProvider Module.".
    using ValueProviderModule::ValueProviderModule;
};

}  // namespace Vesk::RUVO::SignInClientProvider::API
