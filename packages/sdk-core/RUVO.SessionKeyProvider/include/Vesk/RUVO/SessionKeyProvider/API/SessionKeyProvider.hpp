#pragma once
// The session key module over libruvo-session-key-provider. Get hands every text it was
// given back to the library (also a null one), so the library frees each key once.
#include <memory>
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/ISessionKeyProvider.hpp"

struct SessionKeyProviderModule;

namespace Vesk::RUVO::SessionKeyProvider::API {

struct SessionKeyProviderDescriptor {
    using Block = ::SessionKeyProviderModule;
    static constexpr std::string_view ModuleName = "SessionKeyProvider";
    static constexpr const char* LibraryName = "libruvo-session-key-provider";
    static constexpr const char* InstantiateSymbol = "ruvo_session_key_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_session_key_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class SessionKeyProvider : public ModuleApiBase::Bindings::NativeModule<SessionKeyProviderDescriptor>,
                           public ISessionKeyProvider {
public:
    using Descriptor = SessionKeyProviderDescriptor;
    static constexpr std::int32_t RuvoSessionKeyProviderApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate SessionKeyProvider Module.".
    explicit SessionKeyProvider(const Logger::API::Logger* logger,
                                DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t Subscribe(Data::SessionKeyChangedCallback callback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t handlerId) override;
    std::optional<std::string> Get() override;
    void Set(const std::optional<std::string>& sessionKey) override;

private:
    static void RuvoSessionKeyProviderApiSubscribeCallback(const char* sessionKey, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::SessionKeyProvider::API
