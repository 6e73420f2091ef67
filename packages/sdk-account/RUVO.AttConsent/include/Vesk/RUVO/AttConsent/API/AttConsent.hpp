#pragma once
// The module over libruvo-att-consent. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/AttConsent/API/IAttConsent.hpp"
#include "Vesk/RUVO/AttConsent/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::AttConsent::API {

class AttConsent : public ModuleApiBase::RuvoModule, public IAttConsent {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoAttConsentApiRequestTrackingAuthorizationCallbackId = 0;

    // No instance throws "Unable to instantiate AttConsent Module.".
    explicit AttConsent(Dependency logger, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~AttConsent() override = default;

    std::int64_t RequestTrackingAuthorization(Data::AttConsentTrackingAuthorizationCallback callback,
                                              HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    Data::AttConsentTrackingAuthorizationStatus GetTrackingAuthorizationStatus() override;
    void CancelCallback(std::int64_t callbackHandle) override;

private:
    static void RuvoAttConsentApiRequestTrackingAuthorizationCallback(std::int32_t status, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    AttConsentModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::AttConsent::API
