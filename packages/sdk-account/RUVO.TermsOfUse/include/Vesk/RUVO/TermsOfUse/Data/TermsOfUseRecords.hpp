/*
 * Holds the C++ side of the values exchanged with the library, along with the helpers that convert
 * them. The config goes outward through its Writer, which needs an allocator from the caller, and
 * subscription data comes inward through MarshalingReader. Both enumerations are 32 bits wide and
 * are filled by plain casts from the library's numbers.
 */
#pragma once
// The terms-of-use module's enumerations and records: the one-byte configuration and the
// data a subscriber receives (a text, the status and the result). Their C records are only
// declared here: the binding's source includes the library's header.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_TermsOfUseConfig;
struct Marshaling_C_API_TermsOfUseData;

namespace Vesk::RUVO::TermsOfUse::Data {

// The numbers are the library's, so do not reorder them; as casts are unchecked, a switch over
// this type needs a default branch.
enum class TermsOfUseStatus : std::int32_t {
    RUVO_TERMS_OF_USE_STATUS_REQUIRED = 0,
    RUVO_TERMS_OF_USE_STATUS_REQUIRED_BECAUSE_NEVER_ACCEPTED_AND_COMPLIANT = 1,
    RUVO_TERMS_OF_USE_STATUS_REQUIRED_BECAUSE_NEVER_ACCEPTED_AND_NOT_COMPLIANT = 2,
    RUVO_TERMS_OF_USE_STATUS_DISPLAYED_REGULATION_NOT_COMPLIANT = 3,
    RUVO_TERMS_OF_USE_STATUS_VERSION_APPROVED_AND_PENDIND_SERVER_BACKUP = 4,
    RUVO_TERMS_OF_USE_STATUS_VERSION_APPROVED_AND_USER_ALREADY_ACCEPTED = 5,
};

// Zero is not success here: SUCCESS is 1 and 0 means the backend was unreachable, so compare by
// name.
enum class TermsOfUseResult : std::int32_t {
    RUVO_TERMS_OF_USE_RESULT_BACKEND_UNREACHABLE = 0,
    RUVO_TERMS_OF_USE_RESULT_SUCCESS = 1,
    RUVO_TERMS_OF_USE_RESULT_OUTDATED_VERSION_SUCCESS = 2,
    RUVO_TERMS_OF_USE_RESULT_MISMATCHED_TYPE_SUCCESS = 3,
    RUVO_TERMS_OF_USE_RESULT_UNDEFINED = 4,
    RUVO_TERMS_OF_USE_RESULT_OLDER_VERSION_ERROR = 5,
    RUVO_TERMS_OF_USE_RESULT_INVALID_VERSION_ERROR = 6,
    RUVO_TERMS_OF_USE_RESULT_INVALID_TYPE_ERROR = 7,
};

struct TermsOfUseConfig {
    bool UseCloudstorage = false;

    TermsOfUseConfig() = default;
    // Explicit, so a bare bool is not silently taken as a configuration.
    explicit TermsOfUseConfig(bool useCloudstorage) : UseCloudstorage(useCloudstorage) {}
    friend bool operator==(const TermsOfUseConfig&, const TermsOfUseConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        // A reference, not a copy: the config must outlive the writer.
        const TermsOfUseConfig& source;
        Marshaling_C_API_TermsOfUseConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
};

struct TermsOfUseData {
    std::optional<std::string> Data;
    // Value-initialised to 0, so a default record reads as REQUIRED with BACKEND_UNREACHABLE, not
    // as an empty state.
    TermsOfUseStatus Status{};
    TermsOfUseResult Result{};

    friend bool operator==(const TermsOfUseData&, const TermsOfUseData&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct MarshalingReader {
        static TermsOfUseData GetInstance(const Marshaling_C_API_TermsOfUseData& native);
    };
};

using TermsOfUseSubscribeCallback = std::function<void(const TermsOfUseData& data)>;

}  // namespace Vesk::RUVO::TermsOfUse::Data
