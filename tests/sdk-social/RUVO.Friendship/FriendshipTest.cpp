/*
 * Checks the Friendship data records and the constructor of their module, which throws because the
 * module is excluded from the build. The records are tested for equality and hashing, then for
 * their native twins: a record is marshaled into allocator memory, the twin is inspected or
 * altered there, and a reader turns it back into a record. The twin's pointers lead into the
 * allocator's memory, so the allocator has to outlive their use. The reader tests feed hand-made
 * twins with zero or negative counts.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/Friendship/API/Friendship.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vesk::RUVO::Friendship::Data;
using Vesk::RUVO::Friendship::API::Friendship;
using Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToAddress;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;

std::shared_ptr<FriendshipPictureUrl> Url(const char* url) { return std::make_shared<FriendshipPictureUrl>(Text(url)); }

TEST(FriendshipModule, ConstructorAlwaysThrowsTheExclusionText) {
    try {
        Friendship module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL() << "constructed";
    } catch (const Runtime::NotSupportedException& error) {
        EXPECT_STREQ(error.what(),
                     "The Friendship Module has been excluded from the build using the preprocessing directive "
                     "'EXCLUDE_RUVO_FRIENDSHIP' and cannot be instantiated.");
    }
}

// The ids follow a pair per operation, success on the even number and failure on the odd one. 19
// is thus the failure id of the tenth pair, 2 * 9 + 1.
TEST(FriendshipModule, CallbackIdsRunInOperationOrder) {
    EXPECT_EQ(Friendship::RuvoFriendshipApiSendInviteOnSuccessId, 0);
    EXPECT_EQ(Friendship::RuvoFriendshipApiSendInviteOnFailureId, 1);
    EXPECT_EQ(Friendship::RuvoFriendshipApiSubscribeToSentInvitesReceivedOnSentInvitesReceivedId, 4);
    EXPECT_EQ(Friendship::RuvoFriendshipApiSubscribeToFriendsReceivedOnFriendsReceivedId, 14);
    EXPECT_EQ(Friendship::RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnFailureId, 19);
}

TEST(FriendshipRecords, AbsentTextHashesToTwoAndDiffersFromEmpty) {
    // 2 is the starting value of the hash, and an absent text leaves it as it is.
    EXPECT_EQ(FriendshipImageSize().GetHashCode(), 2);
    EXPECT_EQ(FriendshipPictureUrl().GetHashCode(), 2);
    EXPECT_TRUE(FriendshipPictureUrl().Equals(FriendshipPictureUrl()));
    EXPECT_FALSE(FriendshipPictureUrl().Equals(FriendshipPictureUrl(Text(""))));
    EXPECT_FALSE(FriendshipImageSize(Text("")).Equals(FriendshipImageSize()));
    const std::string text = "128x128";
    // The record's type plays no part in the hash, so two different records holding the same
    // single text agree. The absent second field of the search param is skipped.
    EXPECT_EQ(FriendshipImageSize(Text(text)).GetHashCode(), FriendshipSearchParam(Text(text), std::nullopt).GetHashCode());
}

TEST(FriendshipRecords, ListRecordsStartEmptyAndHashToTwo) {
    EXPECT_TRUE(FriendshipFriends().Equals(FriendshipFriends()));
    EXPECT_EQ(FriendshipFriends().GetHashCode(), 2);
    EXPECT_EQ(FriendshipInvites().GetHashCode(), 2);
    EXPECT_EQ(FriendshipRecommendedPlayers().GetHashCode(), 2);
}

// Code that pushes into PictureUrls may do so right after the value constructor, but after the
// parameterless one the pointer is null and must be set first.
TEST(FriendshipRecords, ValueConstructorMakesPictureUrlsParameterlessLeavesThemAbsent) {
    EXPECT_NE(FriendshipFriend(1, Text("a"), Text("se"), Text("sv"), Text("fb"), 10, 20).PictureUrls, nullptr);
    EXPECT_EQ(FriendshipFriend().PictureUrls, nullptr);
    EXPECT_NE(FriendshipRecommendedPlayer(1, Text("a"), Text("se"), Text("sv"), Text("fb"), 10).PictureUrls, nullptr);
    EXPECT_EQ(FriendshipRecommendedPlayer().PictureUrls, nullptr);
}

TEST(FriendshipRecords, InviteHashFoldsStatusAndBoolean) {
    const FriendshipInvite invite(1, 2, 3, std::nullopt, FriendshipInviteStatus::RUVO_FRIENDSHIP_INVITE_STATUS_REJECTED, 4, 5, true);
    std::int32_t h = 2;
    // These are the folded values in field order: the three ids, the status (2 for rejected), the
    // two numbers, and 1 for true. The absent text between the ids and the status is skipped. The
    // first steps are 2 * 397 = 794, XOR 1 = 795, then 795 * 397 = 315615, XOR 2 = 315613.
    for (const std::int32_t v : {1, 2, 3, 2, 4, 5, 1}) {
        // The product is formed in unsigned arithmetic because it soon exceeds int32, where signed
        // overflow would be undefined; unsigned values wrap.
        h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) * 397u) ^ v;
    }
    EXPECT_EQ(invite.GetHashCode(), h);
    FriendshipInvite other = invite;
    other.CanExpire = false;
    EXPECT_FALSE(invite.Equals(other));
}

TEST(FriendshipRecords, PictureUrlOrderMatters) {
    FriendshipFriend a(1, Text("a"), std::nullopt, std::nullopt, std::nullopt, 0, 0);
    FriendshipFriend b = FriendshipFriend(1, Text("a"), std::nullopt, std::nullopt, std::nullopt, 0, 0);
    a.PictureUrls->push_back(Url("x"));
    a.PictureUrls->push_back(Url("y"));
    // The same two addresses go in, but the other way round, so only the order can make the
    // records differ.
    b.PictureUrls->push_back(Url("y"));
    b.PictureUrls->push_back(Url("x"));
    EXPECT_FALSE(a.Equals(b));
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
}

TEST(FriendshipMarshaling, FriendTwinSkipsAbsentPictureUrlsAndZeroesPadding) {
    FriendshipFriend player(42, Text("Ann"), Text("SE"), std::nullopt, Text("invite"), 1000, 2000);
    player.PictureUrls->push_back(Url("a.png"));
    player.PictureUrls->push_back(nullptr);
    player.PictureUrls->push_back(Url("b.png"));
    MultiLevelStructAllocator allocator;
    const auto address = player.MarshalingAllocMemory(allocator);
    const auto twin = MemoryTransfer::Read<Marshaling_C_API_FriendshipFriend>(address);
    EXPECT_EQ(twin.coreUserId, 42);
    // Three entries went in and one was null, so the count covers the two that were written, and
    // they sit next to each other.
    ASSERT_EQ(twin.pictureUrlsCount, 2);
    EXPECT_STREQ(twin.pictureUrls[0].uRL, "a.png");
    EXPECT_STREQ(twin.pictureUrls[1].uRL, "b.png");
    EXPECT_STREQ(twin.country, "SE");
    EXPECT_EQ(twin.language, nullptr);
    EXPECT_EQ(twin.friendsSinceTimestampMs, 2000);
    std::uint8_t padding[4];
    // Offset 28 is a four-byte gap ahead of the next 8-byte boundary at 32. It is read as raw
    // bytes because no field of the twin covers it.
    std::memcpy(padding, static_cast<const std::uint8_t*>(ToPointer(address)) + 28, sizeof padding);
    // The OR of the four bytes is zero only if each of them is zero.
    EXPECT_EQ(padding[0] | padding[1] | padding[2] | padding[3], 0);
}

TEST(FriendshipMarshaling, InvitesRoundTripAndAnyNonZeroByteIsTrue) {
    FriendshipInvites invites;
    invites.Invites->push_back(std::make_shared<FriendshipInvite>(
        7, 1, 2, Text("game"), FriendshipInviteStatus::RUVO_FRIENDSHIP_INVITE_STATUS_PENDING, 99, 123456789012LL, true));
    MultiLevelStructAllocator allocator;
    const auto address = invites.MarshalingAllocMemory(allocator);
    auto twin = MemoryTransfer::Read<Marshaling_C_API_FriendshipInvites>(address);
    ASSERT_EQ(twin.invitesCount, 1);
    EXPECT_EQ(twin.invites[0].canExpire, 1);
    EXPECT_TRUE(FriendshipInvites::MarshalingReader::GetInstanceFromNative(twin).Equals(invites));
    // The local twin is a copy, but its invites pointer still leads into the allocator's memory,
    // so this changes the stored element that the next read sees.
    twin.invites[0].canExpire = 2;
    twin.invites[0].statusId = 9;  // copied without a range check
    const auto read = FriendshipInvites::MarshalingReader::GetInstanceFromNative(twin);
    EXPECT_TRUE((*read.Invites)[0]->CanExpire);
    EXPECT_EQ(static_cast<std::int32_t>((*read.Invites)[0]->StatusId), 9);
}

TEST(FriendshipMarshaling, ArrayExtensionLaysSearchParamsEndToEnd) {
    const std::vector<std::shared_ptr<FriendshipSearchParam>> params{
        std::make_shared<FriendshipSearchParam>(Text("country"), Text("SE")),
        std::make_shared<FriendshipSearchParam>(Text("level"), std::nullopt)};
    MultiLevelStructAllocator allocator;
    // The address is that of the first twin, so the result can be indexed like a plain array. The
    // caller has to know the length itself, here two.
    const auto address = MarshalingFriendshipSearchParamExtension::MarshalingAllocMemory(params, allocator);
    const auto* twins = static_cast<const Marshaling_C_API_FriendshipSearchParam*>(ToPointer(address));
    EXPECT_STREQ(twins[0].key, "country");
    EXPECT_STREQ(twins[0].value, "SE");
    EXPECT_STREQ(twins[1].key, "level");
    EXPECT_EQ(twins[1].value, nullptr);
}

TEST(FriendshipReader, ZeroCountGivesPresentEmptyListAndNullGivesNoRecord) {
    const Marshaling_C_API_FriendshipFriend twin{};
    const auto read = FriendshipFriend::MarshalingReader::GetInstanceFromNative(twin);
    // A null pointer with count 0 reads as an empty list, so a record from the reader has a list
    // to iterate, unlike one from the parameterless constructor.
    ASSERT_NE(read.PictureUrls, nullptr);
    EXPECT_TRUE(read.PictureUrls->empty());
    // Address 0 means no record at all, which is different from a record with an empty list.
    EXPECT_EQ(FriendshipFriends::MarshalingReader::GetInstance(0), nullptr);
}

TEST(FriendshipReader, NegativeCountsNameTheirList) {
    struct Case {
        // Wrapped in a function so that the exception is thrown inside the loop's try block, not
        // while the table is being built.
        std::function<void()> read;
        const char* text;
    };
    const Case cases[] = {
        {[] { (void)FriendshipFriends::MarshalingReader::GetInstanceFromNative({nullptr, -1}); },
         "Array friends length is out of range. Length: -1, max length: 2147483647"},
        {[] { (void)FriendshipInvites::MarshalingReader::GetInstanceFromNative({nullptr, -1}); },
         "Array invites length is out of range. Length: -1, max length: 2147483647"},
        {[] { (void)FriendshipRecommendedPlayers::MarshalingReader::GetInstanceFromNative({nullptr, -5}); },
         "Array recommendedPlayers length is out of range. Length: -5, max length: 2147483647"},
        {[] {
             Marshaling_C_API_FriendshipRecommendedPlayer twin{};
             // The same limit applies to a list nested inside a single record, and the message
             // names that inner list.
             twin.pictureUrlsCount = -1;
             (void)FriendshipRecommendedPlayer::MarshalingReader::GetInstanceFromNative(twin);
         },
         "Array pictureUrls length is out of range. Length: -1, max length: 2147483647"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Records the failure and carries on, so the remaining cases still run; FAIL would
            // leave the test here.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Runtime::IndexOutOfRangeException& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}

}  // namespace
