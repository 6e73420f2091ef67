/*
 * Checks how the identity records cross the C boundary: the byte layout, the reading of native
 * structs, the writing through an allocator, and the equality and hashing of the C++ side. No
 * native module is created; the tests fill or inspect the C structs directly. Written structs are
 * examined while their allocator is still in scope, because nested data is reached through
 * pointers.
 */
#include <gtest/gtest.h>
#include "ruvo_identity.h"

#include <Vesk/RUVO/Identity/Data/IdentityConfig.hpp>
#include <Vesk/RUVO/Identity/Data/IdentityConnectionData.hpp>
#include <Vesk/RUVO/Identity/Data/IdentityRecords.hpp>

#include <array>
#include <cstring>

namespace {

using namespace Vesk::RUVO::Identity::Data;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;

// Copies the whole object representation, padding included, so a comparison of two images also
// compares the bytes between fields.
template <typename C>
std::array<std::uint8_t, sizeof(C)> Bytes(const C& record) {
    std::array<std::uint8_t, sizeof(C)> bytes{};
    std::memcpy(bytes.data(), &record, sizeof(C));
    return bytes;
}

TEST(IdentityRecords, ConfigWithRetriesOffAndInterval200IsTheTwentyFourByteImage) {
    MultiLevelStructAllocator allocator;
    const IdentityConfig config(false, 200, false, false);
    const auto native = config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The retry flag is byte 0, the interval starts at byte 8 and the two remaining flags are
    // bytes 16 and 17. The rest is padding that the expected image wants as zero.
    const std::array<std::uint8_t, 24> expected{0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(native), expected);
}

TEST(IdentityRecords, ConfigFlagsTakeTheirOwnBytes) {
    MultiLevelStructAllocator allocator;
    // 0x0102 has two different bytes, so the checks below show the byte order: 0x02 at offset 8,
    // then 0x01 at offset 9. With every flag on, each must turn up at its own offset.
    const IdentityConfig config(true, 0x0102, true, true);
    const auto bytes = Bytes(config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[8], 0x02);
    EXPECT_EQ(bytes[9], 0x01);
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(bytes[17], 1);
    // A separate allocator serves the round trip, in which writing and then reading back must give
    // an equal config.
    MultiLevelStructAllocator second;
    EXPECT_EQ(IdentityConfig::MarshalingReader::GetInstance(config.MarshalingWriter().AllocAndMarshalToCApiStruct(second)),
              config);
}

TEST(IdentityRecords, AnEmptyIdentityDataHashesTo794Times397) {
    // The product is 315218, well inside a 32-bit int. The fixed number pins the hash formula,
    // including what absent fields contribute.
    EXPECT_EQ(IdentityData{}.GetHashCode(), 794 * 397);
}

TEST(IdentityRecords, AListWithCountThreeReadsTheFirstEntryOnly) {
    // The entries differ in both fields, so taking the wrong one would show. The first, {2, 1},
    // reads as method FACEBOOK with status OK, while the count still reports 3.
    std::array<Marshaling_C_API_IdentityAuthenticationInfo, 3> entries{{{2, 1}, {1, -1}, {3, 0}}};
    const Marshaling_C_API_IdentityAuthenticationInfoList native{entries.data(), 3};
    const IdentityAuthenticationInfoList list = IdentityAuthenticationInfoList::MarshalingReader::GetInstance(native);
    EXPECT_EQ(list.Count, 3);
    ASSERT_TRUE(list.AuthInfos.has_value());
    EXPECT_EQ(*list.AuthInfos, (IdentityAuthenticationInfo{IdentityAuthenticationMethod::RUVO_IDENTITY_AUTHENTICATION_FACEBOOK,
                                                           IdentityLinkStatus::RUVO_IDENTITY_LINK_STATUS_OK}));
}

TEST(IdentityRecords, AListWithoutEntriesReadsAsCountZeroAndNoEntry) {
    // A null pointer must become an empty optional rather than a default entry, so callers can
    // tell that there was nothing to read.
    const Marshaling_C_API_IdentityAuthenticationInfoList native{nullptr, 0};
    const auto list = IdentityAuthenticationInfoList::MarshalingReader::GetInstance(native);
    EXPECT_EQ(list.Count, 0);
    EXPECT_FALSE(list.AuthInfos.has_value());
}

TEST(IdentityRecords, ANegativeLinkStatusTravelsAsANegativeInt32) {
    // The -1 must keep its sign in both directions: it reads as EXPIRED here, and EXPIRED is
    // written back as -1 below.
    const Marshaling_C_API_IdentityAuthenticationInfo native{0, -1};
    EXPECT_EQ(IdentityAuthenticationInfo::MarshalingReader::GetInstance(native).LinkStatus,
              IdentityLinkStatus::RUVO_IDENTITY_LINK_STATUS_EXPIRED);
    MultiLevelStructAllocator allocator;
    const IdentityAuthenticationInfoList list{1, IdentityAuthenticationInfo{
                                                     IdentityAuthenticationMethod::RUVO_IDENTITY_AUTHENTICATION_SIGNUP_TOKEN,
                                                     IdentityLinkStatus::RUVO_IDENTITY_LINK_STATUS_EXPIRED}};
    const auto written = list.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    ASSERT_NE(written.authInfos, nullptr);
    EXPECT_EQ(written.authInfos->linkStatus, -1);
    EXPECT_EQ(written.count, 1);
}

TEST(IdentityRecords, ConnectionDataWithoutASessionKeyReadsNullAndStillEqualsItsTwin) {
    // Value initialisation leaves the session key pointer null. State 2 is what the twin below
    // spells as CONNECTED.
    Marshaling_C_API_IdentityConnectionData native{};
    native.coreUserId = 77;
    native.connectionState = 2;
    const IdentityConnectionData data = IdentityConnectionData::MarshalingReader::GetInstance(native);
    EXPECT_FALSE(data.SessionKey.has_value());
    IdentityConnectionData twin;
    twin.CoreUserId = 77;
    twin.ConnectionState = IdentityConnectionState::RUVO_IDENTITY_CONNECTED;
    EXPECT_EQ(data, twin);
    // Equal records have to hash alike even when the optional key is absent on both sides.
    EXPECT_EQ(data.GetHashCode(), twin.GetHashCode());
}

TEST(IdentityRecords, AccountDataWithEveryTextNullWritesFourNullPointersAndNoTexts) {
    MultiLevelStructAllocator allocator;
    IdentityAccountData account;
    account.UserId = 5;
    const auto native = account.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(native.name, nullptr);
    EXPECT_EQ(native.emailAddress, nullptr);
    EXPECT_EQ(native.pic, nullptr);
    EXPECT_EQ(native.pic100, nullptr);
    // The 48 bytes are reserved with all four texts null, so an absent text must not add even an
    // empty string's terminator.
    EXPECT_EQ(allocator.BufferSize(), 48);
}

TEST(IdentityRecords, EqualMergeStatusesHashAlike) {
    const IdentityAuthenticationMergeStatusData a{IdentityAuthenticationMethod::RUVO_IDENTITY_AUTHENTICATION_EMAIL_AND_PASSWORD,
                                                  AuthenticationMergeStatus::RUVO_IDENTITY_MERGED, 1, 2};
    const IdentityAuthenticationMergeStatusData b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Swapping the last two values from 1, 2 to 2, 1 must change the hash, so they cannot be
    // combined in an order-independent way such as a plain sum.
    EXPECT_NE(a.GetHashCode(), (IdentityAuthenticationMergeStatusData{a.AuthenticationMethod, a.MergeStatus, 2, 1}.GetHashCode()));
}

}  // namespace
