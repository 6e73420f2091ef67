#pragma once
// The sign-in client provider over libruvo-sign-in-client-provider.
#include <memory>

#include "Vesk/RUVO/SignInClientProvider/API/ISignInClientProvider.hpp"
#include "Vesk/RUVO/SignInClientProvider/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::SignInClientProvider::API {

class SignInClientProvider : public ModuleApiBase::RuvoModule, public ISignInClientProvider {
public:
    static constexpr std::int32_t RuvoSignInClientProviderApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate SignInClientProvider Module.".
    explicit SignInClientProvider(const Logger::API::Logger* logger,
                 std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~SignInClientProvider() override = default;

    std::int64_t Subscribe(
        Data::SignInClientChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t callbackHandle) override;
    std::int32_t Get() override;
    void Set(std::int32_t value) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    static void RuvoSignInClientProviderApiSubscribeCallback(std::int32_t value, void* userData) noexcept;

    Native::NativeRuvo native_;
    SignInClientProviderModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::SignInClientProvider::API
