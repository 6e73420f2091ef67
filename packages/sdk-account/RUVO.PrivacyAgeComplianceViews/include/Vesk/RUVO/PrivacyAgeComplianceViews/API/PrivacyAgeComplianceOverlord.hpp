/*
 * Keeps the flow module's types available to callers although no instance can be made here. The
 * interface pairs TriggerFlow, which returns a 64-bit handle, with a cancel method that takes a
 * value of the same type. The descriptor supplies the name and the directive that the constructor
 * hands to the throwing helper. Code can therefore name the interface, the descriptor and the
 * callback types and still compile, and it meets the exclusion when it tries to construct the
 * class.
 */
#pragma once
// The age-gate flow module, compiled out of this build: its constructor sets up the module
// base and throws the exclusion text; it has no native library, so nothing is allocated.
#include <cstdint>
#include <memory>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/Data/PrivacyAgeComplianceViewsData.hpp"

namespace Vesk::RUVO::PrivacyAgeComplianceViews::API {

class IPrivacyAgeComplianceOverlord : public virtual ModuleApiBase::IRuvoModule {
public:
    // The handler comes as a reference to the shared_ptr, so an implementation may replace the
    // caller's pointer. Default arguments are picked by the static type of the object, which is
    // why the override repeats the nullptr; the two have to stay equal.
    virtual std::int64_t TriggerFlow(
        Data::PrivacyAgeComplianceOverlordTriggerFlowCallback triggerFlowCallback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void CancelFlowCallback(std::int64_t callbackHandle) = 0;
};

struct PrivacyAgeComplianceOverlordDescriptor {
    static constexpr std::string_view ModuleName = "PrivacyAgeComplianceOverlord";
    // Follows the constructor's parameter order, seven entries for seven parameters, from the
    // logger to the views module. A change to one list needs the same change in the other.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::PrivacyAgeCompliance,
        ModuleApiBase::ModuleType::PrivacyAgeComplianceViews};
    // Reaches ThrowExcludedFromBuild together with ModuleName.
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD";
};

// Derives from the plain RuvoModule rather than from NativeModule, and its descriptor accordingly
// has no block type, library name or export symbols.
class PrivacyAgeComplianceOverlord : public ModuleApiBase::RuvoModule, public IPrivacyAgeComplianceOverlord {
public:
    using Descriptor = PrivacyAgeComplianceOverlordDescriptor;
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
