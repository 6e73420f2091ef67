#pragma once
// The age gate: the player's age-compliance check, the date of birth, the gate status (live or as stored), and the answers to age requests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/Data/PrivacyAgeComplianceData.hpp"

namespace Vesk::RUVO::PrivacyAgeCompliance::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IPrivacyAgeCompliance : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void StartAgeComplianceCheck() = 0;
    virtual std::int64_t SubscribeToAgeRequest(Data::PrivacyAgeComplianceAgeGateCallback ageGateCallback,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToAgeRequest(std::int64_t callbackHandle) = 0;
    virtual void SetDateOfBirth(const std::optional<std::string>& dateIso8601) = 0;
    // The library's values as they are, also ones outside the enumeration.
    virtual Data::PrivacyAgeComplianceAgeGateStatus GetAgeGateStatus() = 0;
    virtual Data::PrivacyAgeComplianceAgeGateStatus GetAgeGateStatusFromStorage(std::int64_t cuid) = 0;
};

}  // namespace Vesk::RUVO::PrivacyAgeCompliance::API
