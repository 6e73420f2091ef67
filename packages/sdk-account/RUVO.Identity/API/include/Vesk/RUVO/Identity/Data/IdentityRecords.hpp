#pragma once
// The smaller records the identity and email-and-password libraries hand over: the current
// account, one authentication method and the list of them, a merge status, and the
// account an email sign-in produced. Equality is field by field (texts by value, two nulls
// equal); the hash starts at 2 and takes hash * 397 ^ field for every present field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/Identity/Data/IdentityEnums.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C records, declared only: the sources that convert them include its header.
struct Marshaling_C_API_IdentityAccountData;
struct Marshaling_C_API_IdentityAuthenticationInfo;
struct Marshaling_C_API_IdentityAuthenticationInfoList;
struct Marshaling_C_API_IdentityAuthenticationMergeStatusData;
struct Marshaling_C_API_IdentityData;

namespace Vesk::RUVO::Identity::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

struct IdentityAccountData {
    std::int64_t UserId = 0;
    std::optional<std::string> Name;
    std::optional<std::string> EmailAddress;
    std::optional<std::string> Pic;
    std::optional<std::string> Pic100;
    IdentityAuthenticationMethod AuthenticationMethod{};

    friend bool operator==(const IdentityAccountData&, const IdentityAccountData&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const IdentityAccountData& source;
        Marshaling_C_API_IdentityAccountData AllocAndMarshalToCApiStruct(
            Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
    struct MarshalingReader {
        static IdentityAccountData GetInstance(const Marshaling_C_API_IdentityAccountData& native);
        static std::optional<IdentityAccountData> GetInstance(Marshaling::NativeAddress address);
        static std::vector<IdentityAccountData> GetArray(Marshaling::NativeAddress address, std::int32_t count);
    };
};

struct IdentityAuthenticationInfo {
    IdentityAuthenticationMethod AuthMethod{};
    IdentityLinkStatus LinkStatus{};

    friend bool operator==(const IdentityAuthenticationInfo&, const IdentityAuthenticationInfo&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct MarshalingReader {
        static IdentityAuthenticationInfo GetInstance(const Marshaling_C_API_IdentityAuthenticationInfo& native);
        static std::optional<IdentityAuthenticationInfo> GetInstance(Marshaling::NativeAddress address);
        static std::vector<IdentityAuthenticationInfo> GetArray(Marshaling::NativeAddress address, std::int32_t count);
    };
};

// One nested record, not an array: the reader reads the first entry only, whatever the
// count says; the writer writes the one entry and Count as it is.
struct IdentityAuthenticationInfoList {
    std::int32_t Count = 0;
    std::optional<IdentityAuthenticationInfo> AuthInfos;

    friend bool operator==(const IdentityAuthenticationInfoList&, const IdentityAuthenticationInfoList&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const IdentityAuthenticationInfoList& source;
        // Lays the list and its one entry out; returns the list's address in the allocator.
        Marshaling::NativeAddress MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const;
        Marshaling_C_API_IdentityAuthenticationInfoList AllocAndMarshalToCApiStruct(
            Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
    struct MarshalingReader {
        static IdentityAuthenticationInfoList GetInstance(const Marshaling_C_API_IdentityAuthenticationInfoList& native);
        static std::optional<IdentityAuthenticationInfoList> GetInstance(Marshaling::NativeAddress address);
    };
};

struct IdentityAuthenticationMergeStatusData {
    IdentityAuthenticationMethod AuthenticationMethod{};
    AuthenticationMergeStatus MergeStatus{};
    std::int64_t OldCuid = 0;
    std::int64_t NewCuid = 0;

    friend bool operator==(const IdentityAuthenticationMergeStatusData&,
                           const IdentityAuthenticationMergeStatusData&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct MarshalingReader {
        static IdentityAuthenticationMergeStatusData GetInstance(
            const Marshaling_C_API_IdentityAuthenticationMergeStatusData& native);
    };
};

struct IdentityData {
    std::int64_t CoreUserId = 0;
    IdentityAuthenticationMethod AuthenticationMethod{};

    friend bool operator==(const IdentityData&, const IdentityData&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct MarshalingReader {
        static IdentityData GetInstance(const Marshaling_C_API_IdentityData& native);
    };
};

}  // namespace Vesk::RUVO::Identity::Data
