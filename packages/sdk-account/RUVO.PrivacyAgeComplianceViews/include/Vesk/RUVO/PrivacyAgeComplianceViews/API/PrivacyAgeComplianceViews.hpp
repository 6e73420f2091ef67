#pragma once
// The module over libruvo-privacy-age-compliance-views. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/IPrivacyAgeComplianceViews.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::PrivacyAgeComplianceViews::API {

class PrivacyAgeComplianceViews : public ModuleApiBase::RuvoModule, public IPrivacyAgeComplianceViews {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallbackId = 0;
    static constexpr std::int32_t RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallbackId = 1;

    // The configuration (none gives the address 0) lives only for the instantiate call. No
    // instance throws "Unable to instantiate PrivacyAgeComplianceViews Module.".
    PrivacyAgeComplianceViews(Dependency logger, Dependency popupWebview, Dependency privacyAgeCompliance, Dependency taskQueue,
                              Dependency deviceInfo, Dependency tracking, Dependency rootDirProvider, Dependency urlLauncher,
                              Dependency sessionKeyProvider, Dependency time, Dependency cuidProvider,
                              Dependency urlProvider, Dependency trackingIdProvider,
                              const Data::PrivacyAgeComplianceViewsConfig* config,
                              DispatcherPtr callbackThreadDispatcher = nullptr);
    ~PrivacyAgeComplianceViews() override = default;

    bool ShowAgeLockPopup() override;
    std::int64_t ShowAgeRestrictedPopup(Data::PrivacyAgeComplianceViewsAgeRestrictedCallback onCloseCallback,
                                        HandlerPtr& nativeAllocationsHandler,
                                        DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeShowAgeRestrictedPopup(std::int64_t callbackHandle) override;
    std::int64_t ShowAgeRequestPopup(Data::PrivacyAgeComplianceAgeGateCallback onResponseCallback,
                                     HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeShowAgeRequestPopup(std::int64_t callbackHandle) override;

private:
    static void RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback(void* userData) noexcept;
    static void RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback(std::int64_t coreUserId, std::int32_t ageGateStatus, std::int32_t ageGateResult,
                     void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    PrivacyAgeComplianceViewsModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::API
