/*
 * Holds the age gate's value types: enumerations that travel as 32-bit integers, the configuration
 * record, and the signature subscribers implement. The record becomes a native struct through its
 * Writer, which the module's constructor uses when it is given a configuration.
 */
#pragma once
// The age gate's enumerations, configuration and callback.
#include <cstdint>
#include <functional>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::PrivacyAgeCompliance::Data {

enum class PrivacyAgeComplianceAgeComplianceCheckBehaviour : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_COMPLIANCE_CHECK_BEHAVIOUR_MANUAL = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_COMPLIANCE_CHECK_BEHAVIOUR_AUTOMATIC = 1,
};

// The fixed underlying type lets a number without an enumerator be held unchanged, so a switch
// over these values needs a default branch.
enum class PrivacyAgeComplianceAgeGateStatus : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_STATUS_UNKNOWN = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_STATUS_UNRESTRICTED = 1,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_STATUS_RESTRICTED = 2,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_STATUS_BLOCKED = 3,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_STATUS_AGEREQUESTREQUIRED = 4,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_STATUS_AGENOTREQUIRED = 5,
};

enum class PrivacyAgeComplianceAgeGateResult : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_RESULT_STATUS_UPDATE = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_RESULT_DATE_ACCEPTED = 1,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_RESULT_BACKEND_UNREACHABLE = 2,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_RESULT_DATE_FORMAT_ERROR = 3,
    RUVO_PRIVACY_AGE_COMPLIANCE_AGE_GATE_RESULT_DATE_REJECTED_ERROR = 4,
};

struct PrivacyAgeComplianceConfig {
    // Value-initialised to 0, so a default configuration means the manual check.
    PrivacyAgeComplianceAgeComplianceCheckBehaviour ComplianceCheckBehaviour{};
    std::int64_t DeliveryRetryIntervalMilliseconds = 0;
    std::int32_t DeliveryRetryCount = 0;
    // Addresses of native objects kept as integers. The record does not own them, so copying or
    // destroying it leaves the objects alone.
    std::intptr_t BackendAppVeskAccountApi = 0;
    std::intptr_t BackendAgeComplianceApi = 0;

    // The two API fields compare as addresses, not by the objects behind them.
    friend bool operator==(const PrivacyAgeComplianceConfig&, const PrivacyAgeComplianceConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    // Holds a reference, so the record must outlive the writer. The record's address also serves
    // as its key in the allocator.
    struct Writer {
        const PrivacyAgeComplianceConfig& source;
        // Lays the record out in one 40-byte section (gaps zero); its address in the allocator.
        ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
};

using PrivacyAgeComplianceAgeGateCallback = std::function<void(std::int64_t coreUserId,
                                                               PrivacyAgeComplianceAgeGateStatus ageGateStatus,
                                                               PrivacyAgeComplianceAgeGateResult ageGateResult)>;

}  // namespace Vesk::RUVO::PrivacyAgeCompliance::Data
