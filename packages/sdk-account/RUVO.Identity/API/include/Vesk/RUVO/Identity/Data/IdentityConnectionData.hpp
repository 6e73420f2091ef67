#pragma once
// The state of the identity connection, as the native library reports it (40 bytes in C).
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Identity/Data/IdentityEnums.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C records, declared only: the sources that convert them include its header.
struct Marshaling_C_API_IdentityConnectionData;

namespace Vesk::RUVO::Identity::Data {

struct IdentityConnectionData {
    std::int64_t CoreUserId = 0;
    IdentityAuthenticationMethod AuthenticationMethod{};
    IdentityConnectionState ConnectionState{};
    // Result of the last connection attempt.
    IdentityResult ConnectionResultCode{};
    std::int32_t SignInSource = 0;
    std::int32_t SignInClient = 0;
    // A secret of the session: never write it to a log.
    std::optional<std::string> SessionKey;

    friend bool operator==(const IdentityConnectionData&, const IdentityConnectionData&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const IdentityConnectionData& source;
        // The C record, its text valid until the allocator is disposed.
        Marshaling_C_API_IdentityConnectionData AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }

    struct MarshalingReader {
        static IdentityConnectionData GetInstance(const Marshaling_C_API_IdentityConnectionData& native);
        static std::optional<IdentityConnectionData> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        static std::vector<IdentityConnectionData> GetArray(ModuleApiBase::Marshaling::NativeAddress address,
                                                            std::int32_t count);
    };
};

}  // namespace Vesk::RUVO::Identity::Data
