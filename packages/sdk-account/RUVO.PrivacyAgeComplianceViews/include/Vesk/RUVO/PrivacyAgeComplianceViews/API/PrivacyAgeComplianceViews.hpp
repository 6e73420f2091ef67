/*
 * Turns C++ calls into calls on the library's instance block and turns the library's C callbacks
 * back into std::function calls. The descriptor gives the NativeModule base the block type and the
 * library's names at compile time. Each of the two callback popups returns a 64-bit handle, which
 * its matching unsubscribe method takes. The private static functions are the C entry points for
 * those popups; having no object of their own, they rely on the userData pointer that was given to
 * the library with them.
 */
#pragma once
// The module over libruvo-privacy-age-compliance-views. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/IPrivacyAgeComplianceViews.hpp"

// Has to stay at global scope, since the descriptor names it with a leading "::". The forward
// declaration lets this header do without the library's C header, which the source file includes.
struct PrivacyAgeComplianceViewsModule;

namespace Vesk::RUVO::PrivacyAgeComplianceViews::API {

struct PrivacyAgeComplianceViewsDescriptor {
    using Block = ::PrivacyAgeComplianceViewsModule;
    static constexpr std::string_view ModuleName = "PrivacyAgeComplianceViews";
    static constexpr const char* LibraryName = "libruvo-privacy-age-compliance-views";
    // The compiler does not compare this text with the function type that the constructor passes
    // to Instantiate, so the two must be kept in step by hand.
    static constexpr const char* InstantiateSymbol = "ruvo_privacy_age_compliance_views_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_privacy_age_compliance_views_free";
    // Thirteen entries in the same order as the constructor's module parameters. Those parameters
    // share one pointer type, so two swapped arguments would still compile and this list is the
    // reference for the right order.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::PopupWebview,
        ModuleApiBase::ModuleType::PrivacyAgeCompliance, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::DeviceInfo,      ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::UrlLauncher,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::CuidProvider,    ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider};
};

class PrivacyAgeComplianceViews : public ModuleApiBase::Bindings::NativeModule<PrivacyAgeComplianceViewsDescriptor>,
                                  public IPrivacyAgeComplianceViews {
public:
    using Descriptor = PrivacyAgeComplianceViewsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // An id is used twice, when the callback is registered and when the matching static function
    // delivers it. Both uses must name the same constant, because the two callbacks take different
    // arguments: none for id 0, three values for id 1.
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

    bool ShowAgeLockPopup() override;
    // The returned handle is the value for UnsubscribeShowAgeRestrictedPopup.
    std::int64_t ShowAgeRestrictedPopup(Data::PrivacyAgeComplianceViewsAgeRestrictedCallback onCloseCallback,
                                        HandlerPtr& nativeAllocationsHandler,
                                        DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeShowAgeRestrictedPopup(std::int64_t callbackHandle) override;
    // The response callback gets the user id, the gate status and the gate result, in that order.
    std::int64_t ShowAgeRequestPopup(Data::PrivacyAgeComplianceAgeGateCallback onResponseCallback,
                                     HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeShowAgeRequestPopup(std::int64_t callbackHandle) override;

private:
    // Static so that its address fits a C function pointer, and noexcept because an exception must
    // not run into the C caller; one that escaped would end the process through std::terminate.
    static void RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback(void* userData) noexcept;
    static void RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback(std::int64_t coreUserId, std::int32_t ageGateStatus, std::int32_t ageGateResult,
                     void* userData) noexcept;
};

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::API
