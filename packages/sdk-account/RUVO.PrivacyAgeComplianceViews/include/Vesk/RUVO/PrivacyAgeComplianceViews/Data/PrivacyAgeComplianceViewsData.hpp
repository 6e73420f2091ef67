/*
 * Defines the values that pass between C++ callers and the library's C interface. The enumerations
 * have a fixed 32-bit base, so a cast to the C record's integers keeps the number. The views
 * configuration can be compared and hashed by value, and its Writer lays it out as a C record in
 * memory that belongs to an allocator. The age-gate types are aliases of those in the
 * PrivacyAgeCompliance module, so values pass between the two modules without conversion.
 */
#pragma once
// The age-gate popups' enumerations, configuration and callbacks, and those of the
// compiled-out flow module.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/Data/PrivacyAgeComplianceData.hpp"

namespace Vesk::RUVO::PrivacyAgeComplianceViews::Data {

// The numbers go to the library unchanged, as do those of the next two enumerations; renumbering
// an entry changes what the library receives.
enum class PrivacyAgeComplianceViewsEnvironment : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_ENVIRONMENT_DEV = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_ENVIRONMENT_QA = 1,
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_ENVIRONMENT_LIVE = 2,
};

enum class PrivacyAgeComplianceViewsRequestFlowControl : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_REQUEST_FLOW_CONTROL_NONE = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_REQUEST_FLOW_CONTROL_FULL = 1,
};

enum class PrivacyAgeComplianceViewsRestrictionType : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_RESTRICTION_TYPE_PARTIAL = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_RESTRICTION_TYPE_FULL = 1,
};

enum class PrivacyAgeComplianceOverlordTriggerFlowResult : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_TRIGGER_FLOW_RESULT_SUCCESS = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_TRIGGER_FLOW_RESULT_WEBVIEW_NOT_DISPLAYED = 1,
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_TRIGGER_FLOW_RESULT_AGE_REQUEST_FAILURE = 2,
};

// Has the same numbers as PrivacyAgeComplianceViewsRestrictionType but is a separate type, so one
// does not convert to the other without a cast.
enum class PrivacyAgeComplianceOverlordRestrictionType : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_RESTRICTION_TYPE_PARTIAL = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_RESTRICTION_TYPE_FULL = 1,
};

enum class PrivacyAgeComplianceOverlordRestrictionRepeat : std::int32_t {
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_RESTRICTION_REPEAT_ONLY_ONCE = 0,
    RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD_RESTRICTION_REPEAT_ALWAYS = 1,
};

// A default-made configuration has no version text and zero in the other fields, which means DEV,
// NONE and PARTIAL. A caller who wants LIVE has to set it.
struct PrivacyAgeComplianceViewsConfig {
    // No value and an empty text are different states, and operator== tells them apart.
    std::optional<std::string> ClientVersion;
    PrivacyAgeComplianceViewsEnvironment Environment{};
    PrivacyAgeComplianceViewsRequestFlowControl RequestFlowControl{};
    PrivacyAgeComplianceViewsRestrictionType RestrictionType{};

    // Compares member by member, so a new field joins the comparison by itself, while GetHashCode
    // and the Writer must be extended by hand.
    friend bool operator==(const PrivacyAgeComplianceViewsConfig&, const PrivacyAgeComplianceViewsConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    // Holds a reference and not a copy: the configuration must outlive the Writer, and its address
    // also serves as the key of its section in the allocator.
    struct Writer {
        const PrivacyAgeComplianceViewsConfig& source;
        // One 24-byte section and the version text; the record's address in the allocator.
        ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
};

// Has equality but neither a hash nor a Writer, unlike the views configuration.
struct PrivacyAgeComplianceOverlordConfig {
    PrivacyAgeComplianceOverlordRestrictionType RestrictionType{};
    PrivacyAgeComplianceOverlordRestrictionRepeat RestrictionRepeat{};

    friend bool operator==(const PrivacyAgeComplianceOverlordConfig&, const PrivacyAgeComplianceOverlordConfig&) = default;
};

using PrivacyAgeComplianceAgeGateCallback = ::Vesk::RUVO::PrivacyAgeCompliance::Data::PrivacyAgeComplianceAgeGateCallback;
using PrivacyAgeComplianceAgeGateStatus = ::Vesk::RUVO::PrivacyAgeCompliance::Data::PrivacyAgeComplianceAgeGateStatus;
using PrivacyAgeComplianceAgeGateResult = ::Vesk::RUVO::PrivacyAgeCompliance::Data::PrivacyAgeComplianceAgeGateResult;
using PrivacyAgeComplianceViewsAgeRestrictedCallback = std::function<void()>;
using PrivacyAgeComplianceOverlordTriggerFlowCallback =
    std::function<void(PrivacyAgeComplianceOverlordTriggerFlowResult flowResult, PrivacyAgeComplianceAgeGateStatus ageGateStatus)>;

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::Data
