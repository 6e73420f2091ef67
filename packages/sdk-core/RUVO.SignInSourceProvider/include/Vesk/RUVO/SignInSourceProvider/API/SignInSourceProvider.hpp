#pragma once
// The sign-in source provider over libruvo-sign-in-source-provider.
#include <memory>

#include "Vesk/RUVO/SignInSourceProvider/API/ISignInSourceProvider.hpp"
#include "Vesk/RUVO/SignInSourceProvider/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::SignInSourceProvider::API {

class SignInSourceProvider : public ModuleApiBase::RuvoModule, public ISignInSourceProvider {
public:
    static constexpr std::int32_t RuvoSignInSourceProviderApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate SignInSourceProvider Module.".
    explicit SignInSourceProvider(const Logger::API::Logger* logger,
                 std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~SignInSourceProvider() override = default;

    std::int64_t Subscribe(
        Data::SignInSourceChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t callbackHandle) override;
    std::int32_t Get() override;
    void Set(std::int32_t value) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    static void RuvoSignInSourceProviderApiSubscribeCallback(std::int32_t value, void* userData) noexcept;

    Native::NativeRuvo native_;
    SignInSourceProviderModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::SignInSourceProvider::API
