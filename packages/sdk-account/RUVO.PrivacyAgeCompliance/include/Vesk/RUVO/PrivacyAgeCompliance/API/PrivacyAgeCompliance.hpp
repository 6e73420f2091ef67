#pragma once
// The module over libruvo-privacy-age-compliance. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/API/IPrivacyAgeCompliance.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::PrivacyAgeCompliance::API {

class PrivacyAgeCompliance : public ModuleApiBase::RuvoModule, public IPrivacyAgeCompliance {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallbackId = 0;

    // The configuration (none gives the address 0) lives only for the instantiate call. No
    // instance throws "Unable to instantiate PrivacyAgeCompliance Module.".
    PrivacyAgeCompliance(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider, Dependency jsonRpc,
                         Dependency timer, Dependency rootDirProvider, Dependency tracking, Dependency fileSystem,
                         Dependency urlProvider, const Data::PrivacyAgeComplianceConfig* config,
                         DispatcherPtr callbackThreadDispatcher = nullptr);
    ~PrivacyAgeCompliance() override = default;

    void StartAgeComplianceCheck() override;
    std::int64_t SubscribeToAgeRequest(Data::PrivacyAgeComplianceAgeGateCallback ageGateCallback,
                                       HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToAgeRequest(std::int64_t callbackHandle) override;
    void SetDateOfBirth(const std::optional<std::string>& dateIso8601) override;
    Data::PrivacyAgeComplianceAgeGateStatus GetAgeGateStatus() override;
    Data::PrivacyAgeComplianceAgeGateStatus GetAgeGateStatusFromStorage(std::int64_t cuid) override;

private:
    static void RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback(std::int64_t coreUserId, std::int32_t ageGateStatus, std::int32_t ageGateResult,
                     void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    PrivacyAgeComplianceModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::PrivacyAgeCompliance::API
