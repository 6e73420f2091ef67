#pragma once
// The age-gate flow module, compiled out of this build: its constructor sets up the module
// base and throws the exclusion text; it has no native library, so nothing is allocated.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/Data/PrivacyAgeComplianceViewsData.hpp"

namespace Vesk::RUVO::PrivacyAgeComplianceViews::API {

class IPrivacyAgeComplianceOverlord : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual std::int64_t TriggerFlow(
        Data::PrivacyAgeComplianceOverlordTriggerFlowCallback triggerFlowCallback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void CancelFlowCallback(std::int64_t callbackHandle) = 0;
};

class PrivacyAgeComplianceOverlord : public ModuleApiBase::RuvoModule, public IPrivacyAgeComplianceOverlord {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    static constexpr std::int32_t RuvoPrivacyAgeComplianceOverlordApiTriggerFlowTriggerFlowCallbackId = 0;

    // Always throws "The PrivacyAgeComplianceOverlord Module has been excluded from the build ...".
    PrivacyAgeComplianceOverlord(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider,
                                 Dependency fileSystem, Dependency rootDirProvider, Dependency privacyAgeCompliance,
                                 Dependency privacyAgeComplianceViews);

    // Unreachable: no object of the class is ever made.
    std::int64_t TriggerFlow(
        Data::PrivacyAgeComplianceOverlordTriggerFlowCallback triggerFlowCallback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void CancelFlowCallback(std::int64_t callbackHandle) override;
};

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::API
