#pragma once
// The session key module over libruvo-session-key-provider. Get hands every text it was
// given back to the library (also a null one), so the library frees each key once.
#include <memory>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/ISessionKeyProvider.hpp"
#include "Vesk/RUVO/SessionKeyProvider/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::SessionKeyProvider::API {

class SessionKeyProvider : public ModuleApiBase::RuvoModule, public ISessionKeyProvider {
public:
    static constexpr std::int32_t RuvoSessionKeyProviderApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate SessionKeyProvider Module.".
    explicit SessionKeyProvider(const Logger::API::Logger* logger,
                                std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~SessionKeyProvider() override = default;

    std::int64_t Subscribe(
        Data::SessionKeyChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t handlerId) override;
    std::optional<std::string> Get() override;
    void Set(const std::optional<std::string>& sessionKey) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    static void RuvoSessionKeyProviderApiSubscribeCallback(const char* sessionKey, void* userData) noexcept;

    Native::NativeRuvo native_;
    SessionKeyProviderModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::SessionKeyProvider::API
