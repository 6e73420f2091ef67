/*
 * Unit tests that pin down how guild records compare and hash, and how they travel to and from
 * their C structs (twins). Records built by the small helpers are flattened into one buffer from a
 * MultiLevelStructAllocator, with the twin first and its arrays behind it; a MarshalingReader then
 * rebuilds a record, and Equals judges the round trip. The tests share no state, but within a test
 * the allocator has to outlive the twin, whose array pointers lead into its buffer. Absent and
 * empty are distinct throughout, for texts and for lists.
 */
#include <gtest/gtest.h>
#include "ruvo_guilds.h"

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/Guilds/Data/GuildsRecords.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Vesk::RUVO::Guilds::Data;
using Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToAddress;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;

// Goes through Text, so both strings are present, even when empty. Tests that need an absent text
// build GuildsProperty directly with std::nullopt.
std::shared_ptr<GuildsProperty> Property(const char* name, const char* value) {
    return std::make_shared<GuildsProperty>(Text(name), Text(value), GuildsPropertyType::RUVO_GUILDS_PROPERTY_EDITABLE);
}

// Gives the member exactly one property, on which the sizes and offsets in the layout tests
// depend: a second one would add 24 bytes per member.
std::shared_ptr<GuildsGuildMember> Member(const std::int64_t id, const GuildsMemberStatusType status) {
    auto member = std::make_shared<GuildsGuildMember>(id, status);
    member->Properties->push_back(Property("level", "7"));
    return member;
}

// A guild with something in every list, nested ones included.
GuildsGuild FullGuild() {
    // The parameterless list constructor already supplies an empty vector, so push_back works at
    // once. GuildsGuild and GuildsCreationParams differ: their parameterless forms leave lists
    // absent.
    auto invites = std::make_shared<GuildsInviteList>();
    invites->Invites->push_back(std::make_shared<GuildsInvite>(11, 5, Text("ctx"), 1, 2));
    auto applications = std::make_shared<GuildsApplicationList>();
    applications->Applications->push_back(std::make_shared<GuildsApplication>(21, 5, Text("ctx"), 3, 1000));
    // One application has no context, and the guild below has an empty text, so a round trip that
    // mixed up absent and empty would fail the Equals check.
    applications->Applications->push_back(std::make_shared<GuildsApplication>(22, 5, std::nullopt, 4, 2000));
    // This constructor creates empty Members and Properties lists, which the lines below fill.
    // Calling FullGuild twice gives equal guilds that share no nested objects, so a test may alter
    // one without touching the other.
    GuildsGuild guild(5, Text("ctx"), Text("eu"), Text("Knights"), Text(""), true, false, 30, 2, 99999, 4, invites,
                      applications);
    guild.Members->push_back(Member(1, GuildsMemberStatusType::RUVO_GUILDS_MEMBER_STATUS_OWNER));
    guild.Members->push_back(Member(2, GuildsMemberStatusType::RUVO_GUILDS_MEMBER_STATUS_OFFICER));
    guild.Properties->push_back(Property("motto", "onward"));
    return guild;
}

TEST(GuildsRecordsHash, KnownValues) {
    // The hash starts at 2, and a folded field multiplies by 397 and then XORs. Here 2 * 397 =
    // 794, 794 ^ 1 = 795, 795 * 397 = 315615, and 315615 ^ 5 = 315610. Adding instead of XORing
    // would give 315620.
    EXPECT_EQ(GuildsMinMaxConstraints(1, 5).GetHashCode(), 315610);
    // With no elements to fold in, a list's hash remains at the starting value 2.
    EXPECT_EQ(GuildsInviteList().GetHashCode(), 2);
    EXPECT_EQ(GuildsProperties().GetHashCode(), 2);
    // 794 is 2 * 397, a single multiply step, so the two absent texts add no step of their own.
    EXPECT_EQ(GuildsProperty(std::nullopt, std::nullopt, GuildsPropertyType::RUVO_GUILDS_PROPERTY_EDITABLE).GetHashCode(), 794);
}

TEST(GuildsRecordsEquality, AbsentTextDiffersFromEmptyText) {
    const GuildsProperty absent(std::nullopt, Text("v"), GuildsPropertyType::RUVO_GUILDS_PROPERTY_COMMON);
    const GuildsProperty empty(Text(""), Text("v"), GuildsPropertyType::RUVO_GUILDS_PROPERTY_COMMON);
    EXPECT_FALSE(absent.Equals(empty));
    EXPECT_FALSE(empty.Equals(absent));
    EXPECT_TRUE(absent.Equals(GuildsProperty(std::nullopt, Text("v"), GuildsPropertyType::RUVO_GUILDS_PROPERTY_COMMON)));
    // The absent text is skipped by the hash, the empty one folded in.
    EXPECT_NE(absent.GetHashCode(), empty.GetHashCode());
}

TEST(GuildsRecordsEquality, EqualValuesAreEqualAndOrderMatters) {
    const GuildsGuild a = FullGuild();
    const GuildsGuild b = FullGuild();
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The pointer overload accepts the object itself and answers false for null instead of
    // raising.
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(nullptr));

    GuildsGuild swapped = FullGuild();
    // Only the positions change; the two members stay the same objects. Equality and hash
    // therefore both depend on list order.
    std::swap((*swapped.Members)[0], (*swapped.Members)[1]);
    EXPECT_FALSE(a.Equals(swapped));
    EXPECT_NE(a.GetHashCode(), swapped.GetHashCode());

    // Changes one field two levels down, from 4 to 40, which shows that Equals compares nested
    // records by content and in depth.
    GuildsGuild nestedDiffers = FullGuild();
    (*nestedDiffers.ApplicationList->Applications)[1]->FromCoreUserId = 40;
    EXPECT_FALSE(a.Equals(nestedDiffers));
}

TEST(GuildsRecordsEquality, AbsentListsAndNestedRecordsRaiseNullReference) {
    // A parameterless guild has absent lists, not empty ones, so both hashing it and calling
    // Equals on it raise.
    const GuildsGuild bare;
    EXPECT_THROW((void)bare.GetHashCode(), Runtime::NullReferenceException);
    EXPECT_THROW((void)bare.Equals(FullGuild()), Runtime::NullReferenceException);
    // Absent on the other side only: unequal, no error.
    GuildsMyApplication mine(std::make_shared<GuildsApplication>(1, 2, Text("c"), 3, 4), std::make_shared<GuildsGuild>(FullGuild()));
    // Equals is not symmetric here: it reads through the nested records of the object it is called
    // on, so a missing guild raises on the left but merely compares unequal on the right.
    GuildsMyApplication other(std::make_shared<GuildsApplication>(1, 2, Text("c"), 3, 4), nullptr);
    EXPECT_FALSE(mine.Equals(other));
    EXPECT_THROW((void)other.Equals(mine), Runtime::NullReferenceException);
}

TEST(GuildsEnums, NamesAndValues) {
    // Casting from raw numbers ties names to numeric values, so inserting or reordering an
    // enumerator breaks the test. The C side exchanges these numbers, not the names.
    EXPECT_STREQ(NameOf(static_cast<GuildsResultCode>(20)), "RUVO_GUILDS_RESULT_GUILD_IS_EXPIRED");
    EXPECT_STREQ(NameOf(static_cast<GuildsResultCode>(21)), "RUVO_GUILDS_RESULT_GUILD_NOT_FOUND");
    EXPECT_STREQ(NameOf(static_cast<GuildsResultCode>(27)), "RUVO_GUILDS_RESULT_INVALID_SESSION");
    EXPECT_STREQ(NameOf(static_cast<GuildsResultCode>(29)), "RUVO_GUILDS_RESULT_CODE_ERROR");
    EXPECT_EQ(static_cast<int>(GuildsResultCode::RUVO_GUILDS_RESULT_INVALID_SESSION), 27);
    EXPECT_EQ(static_cast<int>(GuildsAbuseType::RUVO_GUILDS_ABUSE_TYPE_ABUSIVE_BEHAVIOUR), 1);
    EXPECT_EQ(GuildsConstants::RUVO_GUILDS_INVALID_GUILD_ID, 0);
    EXPECT_EQ(GuildsConstants::GuildsDefaultConfig().CacheSize, 16u);
}

TEST(GuildsMarshaling, ConfigFlattensToOneEightByteTwin) {
    MultiLevelStructAllocator allocator;
    const GuildsConfig config(std::uint64_t{16});
    const auto twin = config.AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(allocator.BufferSize(), 8);
    EXPECT_EQ(twin.cacheSize, 16u);
}

// The buffer is just the 16-byte list twin, yet the array pointer is not null: it holds the
// address where elements would begin, address + 16. The count of 0 is what tells a caller not to
// read there.
TEST(GuildsMarshaling, EmptyListPointsJustPastItsTwin) {
    MultiLevelStructAllocator allocator;
    const GuildsProperties properties;
    const auto address = properties.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 16);
    const auto twin = MemoryTransfer::Read<Marshaling_C_API_GuildsProperties>(address);
    EXPECT_EQ(ToAddress(twin.properties), address + 16);
    EXPECT_EQ(twin.propertiesCount, 0);
}

TEST(GuildsMarshaling, AbsentElementsAreLeftOutAndTextsKeepAbsentAndEmptyApart) {
    MultiLevelStructAllocator allocator;
    GuildsProperties properties;
    properties.Properties->push_back(
        std::make_shared<GuildsProperty>(Text("a"), std::nullopt, GuildsPropertyType::RUVO_GUILDS_PROPERTY_EDITABLE));
    // A null element takes no slot. Three entries go in and two twins of 24 bytes come out, so the
    // third entry lands at index 1 and the total is 16 + 48 = 64. Those 64 bytes leave no room for
    // characters, so the texts lie outside this buffer.
    properties.Properties->push_back(nullptr);
    properties.Properties->push_back(std::make_shared<GuildsProperty>(Text(""), std::nullopt,
                                                                       GuildsPropertyType::RUVO_GUILDS_PROPERTY_COMMON));
    const auto twin = properties.AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(allocator.BufferSize(), 16 + 2 * 24);
    ASSERT_EQ(twin.propertiesCount, 2);
    EXPECT_STREQ(twin.properties[0].name, "a");
    EXPECT_EQ(twin.properties[0].value, nullptr);
    ASSERT_NE(twin.properties[1].name, nullptr);
    EXPECT_STREQ(twin.properties[1].name, "");
    EXPECT_EQ(twin.properties[1].propertyType, 3);
}

TEST(GuildsMarshaling, GuildSectionsFollowTheSizingOrderAndReadBack) {
    MultiLevelStructAllocator allocator;
    const GuildsGuild guild = FullGuild();
    const auto address = guild.MarshalingAllocMemory(allocator);
    const auto twin = MemoryTransfer::Read<Marshaling_C_API_GuildsGuild>(address);
    // twin 136, one invite 40, two applications 80, two members 64 with one property each 48, one property 24
    EXPECT_EQ(allocator.BufferSize(), 136 + 40 + 80 + 64 + 48 + 24);
    // Arrays follow in the order they are sized: invites at 136, applications at 136 + 40 = 176,
    // members at 176 + 80 = 256. The members' own properties come next at 256 + 64 = 320 and 344,
    // and the guild's properties close the block at 368. Changing the order in only one of the
    // sizing and writing steps would shift these pointers.
    EXPECT_EQ(ToAddress(twin.inviteList.invites), address + 136);
    EXPECT_EQ(ToAddress(twin.applicationList.applications), address + 176);
    EXPECT_EQ(ToAddress(twin.members), address + 256);
    EXPECT_EQ(ToAddress(twin.members[0].properties), address + 320);
    EXPECT_EQ(ToAddress(twin.members[1].properties), address + 344);
    EXPECT_EQ(ToAddress(twin.properties), address + 368);
    // True is written as exactly 1, although the reader is more lenient and takes other nonzero
    // bytes as true.
    EXPECT_EQ(twin.isApplicationRequired, 1);
    EXPECT_EQ(twin.members[1].memberStatus, 2);
    EXPECT_STREQ(twin.applicationList.applications[0].context, "ctx");

    const auto back = GuildsGuild::MarshalingReader::GetInstance(address);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Equals(guild));
}

// The guild twin sits by value inside the application twin, and its list twins by value inside
// that. Their pointers and counts must be filled in at this depth too, or the guild would arrive
// with empty lists.
TEST(GuildsMarshaling, MyApplicationFillsItsInlineGuildsLists) {
    MultiLevelStructAllocator allocator;
    const GuildsMyApplication mine(std::make_shared<GuildsApplication>(1, 5, Text("c"), 3, 4),
                                   std::make_shared<GuildsGuild>(FullGuild()));
    const auto twin = mine.AllocAndMarshalToCApiStruct(allocator);
    ASSERT_EQ(twin.guild.inviteList.invitesCount, 1);
    EXPECT_EQ(twin.guild.inviteList.invites[0].toCoreUserId, 2);
    ASSERT_EQ(twin.guild.applicationList.applicationsCount, 2);
    EXPECT_EQ(twin.guild.applicationList.applications[1].creationTimestampMs, 2000);
    EXPECT_TRUE(GuildsMyApplication::MarshalingReader::GetInstance(twin).Equals(mine));
}

TEST(GuildsMarshaling, CoreUserIdsTravelAsPlainIds) {
    MultiLevelStructAllocator allocator;
    GuildsCoreUserIds ids;
    // The ids form a bare array of 64-bit integers with no struct around them. A negative id and 1
    // << 40, which does not fit in 32 bits, would expose a narrowing or unsigned conversion.
    ids.CoreUserIds->assign({7, -1, 1LL << 40});
    const auto* twin = static_cast<const Marshaling_C_API_GuildsCoreUserIds*>(ToPointer(ids.MarshalingAllocMemory(allocator)));
    ASSERT_EQ(twin->coreUserIdsCount, 3);
    EXPECT_EQ(twin->coreUserIds[2], 1LL << 40);
    EXPECT_TRUE(GuildsCoreUserIds::MarshalingReader::GetInstance(*twin).Equals(ids));
}

TEST(GuildsMarshaling, AbsentListRaisesBeforeAnythingIsAllocated) {
    MultiLevelStructAllocator allocator;
    GuildsCreationParams params;  // parameterless: Properties absent
    EXPECT_THROW((void)params.MarshalingAllocMemory(allocator), Runtime::NullReferenceException);
    // Address 0 means no buffer was obtained: the missing list is met before the allocation, so a
    // failed call leaves nothing half written.
    EXPECT_EQ(allocator.Address(), 0);
}

TEST(GuildsReader, NullAddressBooleanBytesAndEmptyArrays) {
    EXPECT_EQ(GuildsGuild::MarshalingReader::GetInstance(std::intptr_t{0}), nullptr);
    // A zeroed twin has null pointers and zero counts. Reading it yields an absent text but
    // present, empty lists, so the record can be hashed and compared without raising.
    Marshaling_C_API_GuildsGuild twin{};
    // 2 is neither 0 nor 1, which checks that the byte is tested for being nonzero rather than for
    // equalling 1.
    twin.isApplicationRequired = 2;
    const GuildsGuild read = GuildsGuild::MarshalingReader::GetInstanceFromNative(twin);
    EXPECT_TRUE(read.IsApplicationRequired);
    EXPECT_FALSE(read.IsAutoCreated);
    EXPECT_FALSE(read.Context.has_value());
    ASSERT_NE(read.Members, nullptr);
    EXPECT_TRUE(read.Members->empty());
    ASSERT_NE(read.InviteList, nullptr);
    EXPECT_TRUE(read.InviteList->Invites->empty());
    EXPECT_TRUE(GuildsInvite::MarshalingReader::GetArray(0, 0).empty());
}

TEST(GuildsReader, NegativeCountNamesTheList) {
    Marshaling_C_API_GuildsGuild twin{};
    // The other counts stay 0, so the error can only come from the members. The message must name
    // that list and give the rejected length, with the largest 32-bit signed value as the limit.
    twin.membersCount = -1;
    try {
        (void)GuildsGuild::MarshalingReader::GetInstanceFromNative(twin);
        FAIL() << "no error";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array members length is out of range. Length: -1, max length: 2147483647");
    }
    // The count is rejected even though the pointer is null, so the length check has to precede
    // the first read through it.
    Marshaling_C_API_GuildsCoreUserIds ids{nullptr, -3};
    EXPECT_THROW((void)GuildsCoreUserIds::MarshalingReader::GetInstance(ids), Runtime::IndexOutOfRangeException);
}

TEST(GuildsMarshaling, ArrayExtensionLaysTwinsEndToEnd) {
    MultiLevelStructAllocator allocator;
    const std::vector<std::shared_ptr<GuildsGuildMember>> members{Member(1, GuildsMemberStatusType::RUVO_GUILDS_MEMBER_STATUS_MEMBER),
                                                                  Member(2, GuildsMemberStatusType::RUVO_GUILDS_MEMBER_STATUS_OWNER)};
    // A bare array has no header to hold its length, so the caller passes the count 2 to GetArray.
    // Both 32-byte member twins come first, and the first member's properties start behind them at
    // 2 * 32 = 64, not directly after their owner.
    const auto address = MarshalingGuildsGuildMemberExtension::MarshalingAllocMemory(members, allocator);
    const auto read = GuildsGuildMember::MarshalingReader::GetArray(address, 2);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].Equals(*members[0]));
    EXPECT_TRUE(read[1].Equals(*members[1]));
    EXPECT_EQ(ToAddress(MemoryTransfer::Read<Marshaling_C_API_GuildsGuildMember>(address).properties), address + 64);
}

}  // namespace
