#pragma once
// The module over libruvo-att-consent. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/AttConsent/API/IAttConsent.hpp"

struct AttConsentModule;

namespace Vesk::RUVO::AttConsent::API {

struct AttConsentDescriptor {
    using Block = ::AttConsentModule;
    static constexpr std::string_view ModuleName = "AttConsent";
    static constexpr const char* LibraryName = "libruvo-att-consent";
    static constexpr const char* InstantiateSymbol = "ruvo_att_consent_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_att_consent_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class AttConsent : public ModuleApiBase::Bindings::NativeModule<AttConsentDescriptor>, public IAttConsent {
public:
    using Descriptor = AttConsentDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoAttConsentApiRequestTrackingAuthorizationCallbackId = 0;

    // No instance throws "Unable to instantiate AttConsent Module.".
    explicit AttConsent(Dependency logger, DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t RequestTrackingAuthorization(Data::AttConsentTrackingAuthorizationCallback callback,
                                              HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    Data::AttConsentTrackingAuthorizationStatus GetTrackingAuthorizationStatus() override;
    void CancelCallback(std::int64_t callbackHandle) override;

private:
    static void RuvoAttConsentApiRequestTrackingAuthorizationCallback(std::int32_t status, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::AttConsent::API
