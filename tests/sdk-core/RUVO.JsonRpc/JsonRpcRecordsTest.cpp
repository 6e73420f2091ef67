/*
 * Checks how the JSON-RPC records are laid out in native memory and read back. A record or array
 * is written into one buffer owned by a MultiLevelStructAllocator, and the tests compare the
 * buffer size, the offsets and the pointers inside it with sums worked out by hand. The readers
 * then turn the same memory, or C structs built on the stack, back into records that must equal
 * the originals. An allocator has to outlive any read through its addresses, so each one is
 * declared before the address it yields.
 */
#include <gmock/gmock.h>
#include "ruvo_json_rpc.h"

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/JsonRpc/Data/JsonRpcRecords.hpp>
#include <Vesk/RUVO/JsonRpc/Data/JsonRpcStatistics.hpp>

#include <cstring>

namespace {

using namespace Vesk::RUVO::JsonRpc::Data;
namespace Marshaling = Vesk::RUVO::ModuleApiBase::Marshaling;
using Marshaling::MultiLevelStructAllocator;

// Turns the exception into its text so that a test can compare the whole message. Another
// exception type is not caught and fails the test, and an action that does not throw gives a text
// that matches no expected message.
std::string OutOfRangeText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Runtime::IndexOutOfRangeException& error) {
        return error.what();
    }
    return "no exception";
}

TEST(JsonRpcRecords, TheConfigIs32BytesWithZeroPaddingAndReadsBackEqual) {
    const JsonRpcConfig config{30, 131072, JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON, 15000,
                               JsonRpcParseOption::RUVO_JSON_RPC_PARSING_RELAXED};
    MultiLevelStructAllocator allocator;
    const auto address = config.MarshalingAllocMemory(allocator);
    // A fatal check, because the memcpy below copies exactly 32 bytes and must not run past a
    // shorter buffer.
    ASSERT_EQ(allocator.BufferSize(), 32);
    std::uint8_t bytes[32];
    std::memcpy(bytes, Marshaling::ToPointer(address), 32);
    // Starts at -1 because the expected value is 0: a variable that began at 0 would pass even if
    // nothing had been copied.
    std::int32_t compression = -1;
    std::memcpy(&compression, bytes + 8, 4);
    EXPECT_EQ(compression, 0);  // compression on is 0
    // The option at offset 8 ends at byte 12 and the next field starts at 16, which leaves 12 to
    // 15 unused; 28 to 31 fill the struct up to 32. Zeroed padding makes the bytes depend on the
    // field values alone.
    for (const int pad : {12, 13, 14, 15, 28, 29, 30, 31}) {
        EXPECT_EQ(bytes[pad], 0) << pad;
    }
    MultiLevelStructAllocator fresh;
    const JsonRpcConfig back = JsonRpcConfig::GetInstanceFromNative(config.AllocAndMarshalToCApiStruct(fresh));
    EXPECT_EQ(back, config);
    // Equal records must hash alike, so the hash is compared after the round trip too.
    EXPECT_EQ(back.GetHashCode(), config.GetHashCode());
}

TEST(JsonRpcRecords, TheBatchWriterSkipsNullResponsesAndWritesTheRestBackToBack) {
    JsonRpcRequestBatchResponse batch{7, JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_OK, {}};
    batch.Responses.push_back(JsonRpcResponse{1, JsonRpcResult::RUVO_JSON_RPC_RESULT_OK, "a", std::nullopt});
    // The null sits between two real entries, so the writer has to close the gap: source index 2
    // becomes native index 1.
    batch.Responses.push_back(std::nullopt);
    batch.Responses.push_back(JsonRpcResponse{3, JsonRpcResult::RUVO_JSON_RPC_RESULT_RPC_ERROR, std::nullopt,
                                              JsonRpcError{-32601, "missing", std::nullopt}});
    MultiLevelStructAllocator allocator;
    const auto address = batch.MarshalingAllocMemory(allocator);
    // 32 bytes for the batch itself, 2 * 32 for the two responses that are not null and 24 for the
    // one error, 120 in total. Counting the null entry as well would give 152.
    EXPECT_EQ(allocator.BufferSize(), 32 + 2 * 32 + 24);
    const auto native = Marshaling::MemoryTransfer::Read<Marshaling_C_API_JsonRpcRequestBatchResponse>(address);
    ASSERT_EQ(native.responseCount, 2u);
    // The response array starts directly behind the 32-byte batch record, in the same buffer.
    EXPECT_EQ(Marshaling::ToAddress(native.responses), address + 32);
    EXPECT_EQ(native.responses[0].id, 1);
    EXPECT_EQ(native.responses[1].id, 3);
    EXPECT_EQ(native.responses[0].error, nullptr);
    // Fatal, since the next line follows this pointer.
    ASSERT_NE(native.responses[1].error, nullptr);
    EXPECT_EQ(native.responses[1].error->code, -32601);
    // Read back: the null entry is gone, the rest equal.
    const auto back = JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(address);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Responses.size(), 2u);
    EXPECT_EQ(back->Responses[1], batch.Responses[2]);
}

TEST(JsonRpcRecords, ReaderAndWriterCountsHaveTheirOwnOutOfRangeTexts) {
    Marshaling_C_API_JsonRpcRequestBatchResponse native{};
    // An address that cannot be read. The count has to be rejected before the first element is
    // touched, or the test would crash instead of getting its text.
    native.responses = reinterpret_cast<Marshaling_C_API_JsonRpcResponse*>(0x10);
    // One more than the largest signed 32-bit value. The native field is unsigned and can hold it,
    // but the reader stops at 2147483647, while the writers below accept counts up to 4294967295.
    native.responseCount = 2147483648u;
    EXPECT_EQ(OutOfRangeText([&] { JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(native); }),
              "Array responses length is out of range. Length: 2147483648, max length: 2147483647");
    // 4294967296 is 2 to the power of 32, the first count that no longer fits the unsigned native
    // field; a plain cast would turn it into 0.
    EXPECT_EQ(OutOfRangeText([] { JsonRpcRequestBatchResponse::CheckedCount(4294967296ull); }),
              "Array responses length is out of range. Length: 4294967296, max length: 4294967295");
    EXPECT_EQ(OutOfRangeText([] { MarshalingJsonRpcRequestExtension::CheckedCount(4294967296ull); }),
              "Array requests length is out of range. Length: 4294967296, max length: 4294967295");
    // The limit itself is still accepted, so the check is a strict greater-than.
    EXPECT_EQ(MarshalingJsonRpcRequestExtension::CheckedCount(4294967295ull), 4294967295u);
    native.responseCount = 0;  // a count of 0 never reads the pointer
    EXPECT_TRUE(JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(native).Responses.empty());
}

TEST(JsonRpcRecords, ARequestArrayIsOneCArrayAndANullElementIsRefused) {
    const std::vector<std::optional<JsonRpcRequest>> requests{JsonRpcRequest{5, "a", "[1]"}, JsonRpcRequest{6, "b", std::nullopt}};
    MultiLevelStructAllocator allocator;
    const auto address = MarshalingJsonRpcRequestExtension::MarshalingAllocMemory(requests, allocator);
    // Two requests of 24 bytes each. The strings add nothing, because they are kept outside this
    // buffer.
    EXPECT_EQ(allocator.BufferSize(), 48);
    const auto natives = Marshaling::MemoryTransfer::ReadArray<Marshaling_C_API_JsonRpcRequest>(address, 2);
    EXPECT_EQ(JsonRpcRequest::GetInstance(natives[0]), requests[0]);
    EXPECT_EQ(JsonRpcRequest::GetInstance(natives[1]), requests[1]);
    MultiLevelStructAllocator other;
    // Unlike the batch writer, which drops null responses, the request writer throws, so a caller
    // never gets an array shorter than the list it passed.
    EXPECT_THROW(MarshalingJsonRpcRequestExtension::MarshalingAllocMemory({requests[0], std::nullopt}, other),
                 Runtime::NullReferenceException);
}

TEST(JsonRpcRecords, AResponseArrayPutsEveryErrorAfterAllTheResponses) {
    const std::vector<std::optional<JsonRpcResponse>> responses{
        JsonRpcResponse{1, JsonRpcResult::RUVO_JSON_RPC_RESULT_RPC_ERROR, std::nullopt, JsonRpcError{5, "m", "d"}},
        JsonRpcResponse{2, JsonRpcResult::RUVO_JSON_RPC_RESULT_OK, "x", std::nullopt}};
    MultiLevelStructAllocator allocator;
    const auto address = MarshalingJsonRpcResponseExtension::MarshalingAllocMemory(responses, allocator);
    // 64 bytes of responses and 24 for the single error, 88 together; the response without an
    // error reserves no space for one.
    EXPECT_EQ(allocator.BufferSize(), 2 * 32 + 24);
    const auto natives = Marshaling::MemoryTransfer::ReadArray<Marshaling_C_API_JsonRpcResponse>(address, 2);
    // The error follows the complete array at 2 * 32 = 64, not its own response at 32. This keeps
    // the responses contiguous, so native code can index them as a plain C array.
    EXPECT_EQ(Marshaling::ToAddress(natives[0].error), address + 64);
    EXPECT_EQ(natives[1].error, nullptr);
    EXPECT_EQ(JsonRpcResponse::MarshalingReader::GetInstance(natives[0]), responses[0]);
}

TEST(JsonRpcRecords, ErrorsAndResponsesReadWhatThePointersHold) {
    // Address 0 reads as an absent record rather than as one filled with defaults.
    EXPECT_FALSE(JsonRpcError::MarshalingReader::GetInstance(0));
    Marshaling_C_API_JsonRpcError error{-32000, nullptr, nullptr};
    EXPECT_EQ(JsonRpcError::MarshalingReader::GetInstance(Marshaling::ToAddress(&error)),
              std::optional<JsonRpcError>(JsonRpcError{-32000, std::nullopt, std::nullopt}));
    Marshaling_C_API_JsonRpcResponse response{9, 2, "d", nullptr};
    EXPECT_FALSE(JsonRpcResponse::MarshalingReader::GetInstance(response).Error);
    // The same struct is read again with only the pointer changed, so the pointer alone decides
    // whether Error is present.
    response.error = &error;
    EXPECT_EQ(JsonRpcResponse::MarshalingReader::GetInstance(response).Error->Code, -32000);
}

TEST(JsonRpcStatistics, EventsCarryTheirTypeAndPayloadAddressOnly) {
    EXPECT_FALSE(JsonRpcStatisticsEvent::MarshalingReader::GetInstance(0));
    // The null first member has to come back as nullopt, not as an empty string, while the four
    // numbers keep their order.
    Marshaling_C_API_JsonRpcStatisticsEventBatchComplete payload{nullptr, 3, 2, 1, 0};
    Marshaling_C_API_JsonRpcStatisticsEvent event{42, &payload};  // a type outside 0..7 is kept as its number
    const auto read = JsonRpcStatisticsEvent::MarshalingReader::GetInstance(Marshaling::ToAddress(&event));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<std::int32_t>(read->Type), 42);
    EXPECT_EQ(read->Data, Marshaling::ToAddress(&payload));
    EXPECT_EQ(*read, (JsonRpcStatisticsEvent{static_cast<JsonRpcStatisticsEventType>(42), Marshaling::ToAddress(&payload)}));
    // The event reader leaves the payload as an address, so the caller picks the payload reader
    // that fits the type and the payload must still be alive at that moment.
    const auto complete = JsonRpcStatisticsEventBatchComplete::MarshalingReader::GetInstance(read->Data);
    EXPECT_EQ(complete, (std::optional<JsonRpcStatisticsEventBatchComplete>({std::nullopt, 3, 2, 1, 0})));
    EXPECT_FALSE(JsonRpcStatisticsEventRequestSent::MarshalingReader::GetInstance(0));
}

}  // namespace
