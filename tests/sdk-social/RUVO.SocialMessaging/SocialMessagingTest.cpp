/*
 * Pins down the SocialMessaging module, which can only throw when constructed, and its data
 * records, which still work without it. The record tests cover equality and hashing. The
 * marshaling tests write a record into allocator memory, read the native struct back as a twin,
 * inspect its raw fields and turn it into a record again. The reader tests feed hand-made twins to
 * the same readers to fix what happens on unknown codes, negative counts and a null address.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp>
#include <Vesk/RUVO/SocialMessaging/API/SocialMessaging.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace Vesk::RUVO::SocialMessaging::Data;
using Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToAddress;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;
using Vesk::RUVO::SocialMessaging::API::SocialMessaging;

TEST(SocialMessagingModule, ConstructorAlwaysThrowsTheExclusionText) {
    try {
        // All five arguments are null, so the exception has to come before the constructor needs
        // any of them.
        SocialMessaging module(nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL() << "constructed";
    } catch (const Runtime::NotSupportedException& error) {
        EXPECT_STREQ(error.what(),
                     "The SocialMessaging Module has been excluded from the build using the preprocessing directive "
                     "'EXCLUDE_RUVO_SOCIAL_MESSAGING' and cannot be instantiated.");
    }
}

// Samples the ids 0, 2 and 6; a callback inserted or moved ahead of one of them would shift its
// number and fail here.
TEST(SocialMessagingModule, CallbackIdsInInterfaceOrder) {
    EXPECT_EQ(SocialMessaging::RuvoSocialMessagingApiSendMessageOnResponseId, 0);
    EXPECT_EQ(SocialMessaging::RuvoSocialMessagingApiScheduleMessageFetcherOnFailureId, 2);
    EXPECT_EQ(SocialMessaging::RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailureId, 6);
}

// A hash starts at 2 and each contributing value applies hash * 397 ^ value. An empty list
// contributes nothing, so the seed itself is the result.
TEST(SocialMessagingRecords, ListRecordsStartEmptyEqualAndHashToTwo) {
    EXPECT_TRUE(SocialMessagingCoreUserIds().CoreUserIds->empty());
    EXPECT_TRUE(SocialMessagingCoreUserIds().Equals(SocialMessagingCoreUserIds()));
    EXPECT_EQ(SocialMessagingCoreUserIds().GetHashCode(), 2);
    EXPECT_TRUE(SocialMessagingMessageTypePropertiesList().Equals(SocialMessagingMessageTypePropertiesList()));
    EXPECT_EQ(SocialMessagingMessageTypePropertiesList().GetHashCode(), 2);
    EXPECT_TRUE(SocialMessagingReceivedMessages().Equals(SocialMessagingReceivedMessages()));
    EXPECT_EQ(SocialMessagingReceivedMessages().GetHashCode(), 2);
}

TEST(SocialMessagingRecords, AbsentTextAddsNoHashStep) {
    EXPECT_TRUE(SocialMessagingSendMessage().Equals(SocialMessagingSendMessage()));
    EXPECT_EQ(SocialMessagingSendMessage().GetHashCode(), 2);
    // Text that is present but empty is not the same as absent text, so these two records must
    // differ.
    EXPECT_FALSE(SocialMessagingSendMessage().Equals(SocialMessagingSendMessage(Text(""), std::nullopt, std::nullopt)));
    // Only the two integers take part: 2 * 397 = 794, 794 ^ 1 = 795, 795 * 397 = 315615, and
    // 315615 ^ 1 = 315614. A step for the absent text would change the result.
    EXPECT_EQ(SocialMessagingMessageTypeProperties(std::nullopt, 1, 1).GetHashCode(), ((2 * 397) ^ 1) * 397 ^ 1);
}

TEST(SocialMessagingRecords, IdOrderMattersAndSixtyFourBitIdsFold) {
    SocialMessagingCoreUserIds a;
    SocialMessagingCoreUserIds b;
    *a.CoreUserIds = {1, 2};
    *b.CoreUserIds = {2, 1};
    EXPECT_FALSE(a.Equals(b));
    SocialMessagingCoreUserIds big;
    *big.CoreUserIds = {0x100000003LL};
    // A 64-bit id is folded by XOR of its halves: 0x100000003 has high word 1 and low word 3,
    // giving 2. The hash is then 794 ^ 2 = 792.
    EXPECT_EQ(big.GetHashCode(), (2 * 397) ^ (1 ^ 3));
}

// Three entries go in with a null in the middle. The native array is packed, so its count is 2 and
// the message with id 3 moves from index 2 to index 1.
TEST(SocialMessagingMarshaling, AbsentMessagesAreSkippedAndCounted) {
    SocialMessagingReceivedMessages messages;
    messages.ReceivedMessages->push_back(
        std::make_shared<SocialMessagingReceivedMessage>(1, 10, 20, 1000, Text("gift"), Text("hello")));
    messages.ReceivedMessages->push_back(nullptr);
    messages.ReceivedMessages->push_back(
        std::make_shared<SocialMessagingReceivedMessage>(3, 10, 30, 3000, std::nullopt, Text("")));
    MultiLevelStructAllocator allocator;
    const auto address = messages.MarshalingAllocMemory(allocator);
    // Only the outer struct is copied here. Its array and text pointers still lead into the
    // marshalled memory, so the allocator has to stay in scope while the twin is used.
    const auto twin = MemoryTransfer::Read<Marshaling_C_API_SocialMessagingReceivedMessages>(address);
    // Stops the test on a wrong count, since the lines below index the array up to 1.
    ASSERT_EQ(twin.receivedMessagesCount, 2);
    EXPECT_EQ(twin.receivedMessages[0].id, 1);
    EXPECT_STREQ(twin.receivedMessages[0].content, "hello");
    EXPECT_EQ(twin.receivedMessages[1].id, 3);
    // An absent text is marshalled as a null pointer.
    EXPECT_EQ(twin.receivedMessages[1].type, nullptr);
    const auto read = SocialMessagingReceivedMessages::MarshalingReader::GetInstanceFromNative(twin);
    ASSERT_EQ(read.ReceivedMessages->size(), 2u);
    // Index 1 of the list read back is compared with index 2 of the source, because the null entry
    // was dropped on the way out.
    EXPECT_TRUE((*read.ReceivedMessages)[1]->Equals(*(*messages.ReceivedMessages)[2]));
}

TEST(SocialMessagingMarshaling, SentResultCarriesBothIdListsInline) {
    auto succeeded = std::make_shared<SocialMessagingCoreUserIds>();
    *succeeded->CoreUserIds = {7, 8};
    auto failed = std::make_shared<SocialMessagingCoreUserIds>();
    *failed->CoreUserIds = {9};
    const SocialMessagingSentMessageResult result(SocialMessagingResultCode::RUVO_SOCIAL_MESSAGING_RESULT_SOME_MESSAGES_FAILED,
                                                  succeeded, failed);
    MultiLevelStructAllocator allocator;
    const auto address = result.MarshalingAllocMemory(allocator);
    const auto twin = MemoryTransfer::Read<Marshaling_C_API_SocialMessagingSentMessageResult>(address);
    // The result code travels as its integer value, which is 1 for this enumerator.
    EXPECT_EQ(twin.result, 1);
    ASSERT_EQ(twin.succeededMessageCoreUserIds.coreUserIdsCount, 2);
    EXPECT_EQ(twin.succeededMessageCoreUserIds.coreUserIds[1], 8);
    ASSERT_EQ(twin.failedMessageCoreUserIds.coreUserIdsCount, 1);
    EXPECT_EQ(twin.failedMessageCoreUserIds.coreUserIds[0], 9);
    // The succeeded ids' section comes before the failed ids'.
    EXPECT_LT(ToAddress(twin.succeededMessageCoreUserIds.coreUserIds), ToAddress(twin.failedMessageCoreUserIds.coreUserIds));
    std::uint8_t padding[4];
    // The 4-byte result is followed by 4 bytes of padding where pointers need 8-byte alignment.
    // They are read from the marshalled memory itself, because copying a struct into a twin need
    // not preserve padding.
    std::memcpy(padding, reinterpret_cast<const std::uint8_t*>(ToPointer(address)) + 4, sizeof padding);
    // The OR of the four bytes is 0 only when every one of them is 0.
    EXPECT_EQ(padding[0] | padding[1] | padding[2] | padding[3], 0);
    const auto read = SocialMessagingSentMessageResult::MarshalingReader::GetInstanceFromNative(twin);
    EXPECT_TRUE(read.Equals(result));
}

TEST(SocialMessagingReader, OutOfRangeResultCodePassesAndNegativeCountsAreNamed) {
    // Value initialization leaves both nested lists with a null pointer and a count of 0, so only
    // the result code is under test.
    Marshaling_C_API_SocialMessagingSentMessageResult twin{};
    twin.result = 42;
    // The reader does not check the code against the enumerators: 42 goes in and 42 comes out.
    EXPECT_EQ(static_cast<std::int32_t>(SocialMessagingSentMessageResult::MarshalingReader::GetInstanceFromNative(twin).Result), 42);

    // Holds the read as a callable so that it runs inside the try block of the loop rather than
    // while the table is being built.
    struct Case {
        std::function<void()> read;
        const char* text;
    };
    // A negative count is rejected even though the pointer is null, and the message names the
    // native field and the offending length. The maximum it quotes is the largest signed 32-bit
    // integer.
    const Case cases[] = {
        {[] { (void)SocialMessagingCoreUserIds::MarshalingReader::GetInstanceFromNative({nullptr, -1}); },
         "Array coreUserIds length is out of range. Length: -1, max length: 2147483647"},
        {[] { (void)SocialMessagingMessageTypePropertiesList::MarshalingReader::GetInstanceFromNative({nullptr, -2}); },
         "Array messageTypeProperties length is out of range. Length: -2, max length: 2147483647"},
        {[] { (void)SocialMessagingReceivedMessages::MarshalingReader::GetInstanceFromNative({nullptr, -1}); },
         "Array receivedMessages length is out of range. Length: -1, max length: 2147483647"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Runtime::IndexOutOfRangeException& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}

TEST(SocialMessagingReader, NullPayloadGivesNoRecord) {
    // Address 0 means there is no record at all, so the result is a null pointer and not an empty
    // list record.
    EXPECT_EQ(SocialMessagingReceivedMessages::MarshalingReader::GetInstance(0), nullptr);
}

}  // namespace
