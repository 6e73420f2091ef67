#pragma once
// The identity library's configuration: retries, their interval, cloud storage and the
// account importer. 24 bytes in C, passed by value.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C records, declared only: the sources that convert them include its header.
struct Marshaling_C_API_IdentityConfig;

namespace Vesk::RUVO::Identity::Data {

struct IdentityConstants {
    static constexpr std::int64_t RUVO_IDENTITY_DEFAULT_RETRY_INTERVAL_MILLISECONDS = 200;
};

struct IdentityConfig {
    bool RetriesEnabled = false;
    std::int64_t RetryInterval = 0;
    bool CloudStorageEnabled = false;
    bool AccountImporterEnabled = false;

    IdentityConfig() = default;
    IdentityConfig(bool retriesEnabled, std::int64_t retryInterval, bool cloudStorageEnabled,
                   bool accountImporterEnabled)
        : RetriesEnabled(retriesEnabled),
          RetryInterval(retryInterval),
          CloudStorageEnabled(cloudStorageEnabled),
          AccountImporterEnabled(accountImporterEnabled) {}

    friend bool operator==(const IdentityConfig&, const IdentityConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const IdentityConfig& source;
        // Sizes one section, writes the record there (padding zero) and reads it back.
        Marshaling_C_API_IdentityConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }

    struct MarshalingReader {
        static IdentityConfig GetInstance(const Marshaling_C_API_IdentityConfig& native);
    };
};

}  // namespace Vesk::RUVO::Identity::Data
