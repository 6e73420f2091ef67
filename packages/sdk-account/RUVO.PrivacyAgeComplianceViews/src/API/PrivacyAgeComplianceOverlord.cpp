/*
 * Makes the excluded module's constructor and both of its methods throw.
 */
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceOverlord.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::PrivacyAgeComplianceViews::API {

// The parameters are unnamed because no dependency is read. The base classes are already built
// when the body throws, so the language destroys them again, and the destructor of this class does
// not run.
PrivacyAgeComplianceOverlord::PrivacyAgeComplianceOverlord(Dependency, Dependency, Dependency, Dependency, Dependency,
                                                           Dependency, Dependency) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

// The interface declares this method and CancelFlowCallback as pure virtual, so the class needs
// definitions for both.
std::int64_t PrivacyAgeComplianceOverlord::TriggerFlow(
    Data::PrivacyAgeComplianceOverlordTriggerFlowCallback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>) {
    throw Runtime::NotSupportedException("The PrivacyAgeComplianceOverlord Module has no native library in this build.");
}

void PrivacyAgeComplianceOverlord::CancelFlowCallback(std::int64_t) {
    throw Runtime::NotSupportedException("The PrivacyAgeComplianceOverlord Module has no native library in this build.");
}

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::API
