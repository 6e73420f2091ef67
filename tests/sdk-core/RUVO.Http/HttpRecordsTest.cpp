/*
 * Checks how the Http records are laid out in native memory and how they are read back, with no
 * module or server involved. Records are written through an allocator that places the record, or
 * an array of records, first and the header lists after it in the same buffer. The tests then look
 * at the buffer size, the raw bytes and the C structs, or pass the result to the matching reader.
 * Other tests fill a C struct by hand to give the reader input the writer would not produce. The
 * allocator stays alive while the written memory is read, since the structs point into it.
 */
#include <gmock/gmock.h>
#include "ruvo_http.h"

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/Http/Data/HttpConfig.hpp>
#include <Vesk/RUVO/Http/Data/HttpRequest.hpp>
#include <Vesk/RUVO/Http/Data/HttpResponse.hpp>

#include <array>
#include <cstring>

namespace {

using namespace Vesk::RUVO::Http::Data;
namespace Marshaling = Vesk::RUVO::ModuleApiBase::Marshaling;
using Marshaling::MultiLevelStructAllocator;

// Copies raw memory so that padding can be examined, which reading through the struct's fields
// would not show. The caller must know that count bytes are readable at the address.
std::vector<std::uint8_t> Bytes(const Marshaling::NativeAddress address, const std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::memcpy(bytes.data(), Marshaling::ToPointer(address), count);
    return bytes;
}

TEST(HttpRecords, ARequestPacksOutNullHeadersAndZeroesItsPadding) {
    HttpRequest request("http://host/a", HttpRequestType::RUVO_HTTP_TYPE_POST, 5000);
    // A null entry and a header with a null value are different things: the first is dropped, the
    // second keeps its place and is written with a null value pointer. Three entries therefore
    // become a count of 2.
    request.Headers = {HttpHeader("A", "1"), std::nullopt, HttpHeader("B", std::nullopt)};
    MultiLevelStructAllocator allocator;
    const auto address = request.MarshalingAllocMemory(allocator);
    // The record's section, then two 16-byte header elements: the null entry takes none.
    EXPECT_EQ(allocator.BufferSize(), 40 + 2 * 16);
    const auto bytes = Bytes(address, 40);
    // Two four-byte fields end at offsets 12 and 28, and each is followed by a field aligned to
    // eight bytes, which leaves these gaps. They must be zero so that no leftover memory reaches
    // the library.
    for (const std::size_t pad : {12u, 13u, 14u, 15u, 28u, 29u, 30u, 31u}) {
        EXPECT_EQ(bytes[pad], 0) << "padding byte " << pad;
    }
    const auto native = Marshaling::MemoryTransfer::Read<Marshaling_C_API_HttpRequest>(address);
    EXPECT_STREQ(native.url, "http://host/a");
    EXPECT_EQ(native.type, RUVO_HTTP_TYPE_POST);
    EXPECT_EQ(native.timeout, 5000u);
    ASSERT_EQ(native.headerCount, 2u);
    // The list starts right behind the 40-byte record, inside the same allocation.
    EXPECT_EQ(Marshaling::ToAddress(native.headers), address + 40);
    EXPECT_STREQ(native.headers[0].key, "A");
    EXPECT_STREQ(native.headers[0].value, "1");
    EXPECT_STREQ(native.headers[1].key, "B");
    EXPECT_EQ(native.headers[1].value, nullptr);
}

// The header pointer is not null even with no headers: it is address + 40, the end of the 40-byte
// buffer. Nothing may be read there, so a consumer has to go by the count.
TEST(HttpRecords, AnEmptyHeaderListWritesCountZeroAndPointsPastTheRecord) {
    const HttpRequest request("http://host/", HttpRequestType::RUVO_HTTP_TYPE_GET, 0);
    MultiLevelStructAllocator allocator;
    const auto address = request.MarshalingAllocMemory(allocator);
    const auto native = Marshaling::MemoryTransfer::Read<Marshaling_C_API_HttpRequest>(address);
    EXPECT_EQ(native.headerCount, 0u);
    EXPECT_EQ(Marshaling::ToAddress(native.headers), address + 40);
    EXPECT_EQ(allocator.BufferSize(), 40);
}

TEST(HttpRecords, AResponseReadsItsHeadersAndUrl) {
    // The second header has no key, and it must be kept with an empty key, not dropped: only the
    // writer leaves entries out, and it does so for null entries.
    std::array<Marshaling_C_API_HttpHeader, 2> headers{{{"K1", "V1"}, {nullptr, "V2"}}};
    Marshaling_C_API_HttpResponse native{};
    native.resultCode = RUVO_HTTP_TIMEOUT;
    native.statusCode = 504;
    native.headers = headers.data();
    native.headerCount = 2;
    native.url = "http://x/";
    native.dataSize = 7;
    // Reading by address gives an optional record, while the overload that takes the struct
    // itself, used further down, gives the record directly.
    const auto record = HttpResponse::MarshalingReader::GetInstance(Marshaling::ToAddress(&native));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ResultCode, HttpResultCode::RUVO_HTTP_TIMEOUT);
    EXPECT_EQ(record->StatusCode, HttpStatusCode::RUVO_HTTP_STATUS_GATEWAY_TIMEOUT);
    EXPECT_EQ(record->Url, std::optional<std::string>("http://x/"));
    EXPECT_EQ(record->DataSize, 7u);
    ASSERT_EQ(record->Headers.size(), 2u);
    EXPECT_EQ(record->Headers[0], std::optional<HttpHeader>(HttpHeader("K1", "V1")));
    EXPECT_EQ(record->Headers[1], std::optional<HttpHeader>(HttpHeader(std::nullopt, "V2")));
}

// The response writer lays out what the reader takes back: result and status in their own
// fields, the url, the size and the present headers in order.
TEST(HttpRecords, AWrittenResponseReadsBackEqual) {
    HttpResponse response(HttpResultCode::RUVO_HTTP_TIMEOUT, HttpStatusCode::RUVO_HTTP_STATUS_GATEWAY_TIMEOUT,
                          std::string("http://x/final"), 12);
    response.Headers = {HttpHeader("K1", "V1"), std::nullopt, HttpHeader(std::nullopt, "V2")};
    MultiLevelStructAllocator allocator;
    const auto address = response.MarshalingAllocMemory(allocator);
    const auto native = Marshaling::MemoryTransfer::Read<Marshaling_C_API_HttpResponse>(address);
    EXPECT_EQ(native.resultCode, RUVO_HTTP_TIMEOUT);
    EXPECT_EQ(native.statusCode, 504);
    EXPECT_EQ(native.headerCount, 2u);
    const auto back = HttpResponse::MarshalingReader::GetInstance(address);
    ASSERT_TRUE(back);
    HttpResponse expected = response;
    // The writer drops the null entry, so the record read back has two headers where the original
    // has three. Comparing with the original itself would fail.
    expected.Headers = {HttpHeader("K1", "V1"), HttpHeader(std::nullopt, "V2")};
    EXPECT_EQ(*back, expected);
}

// A zero count alone must keep the reader away from the pointer. The url pointer is null from the
// zero initialisation and has to come back as an empty optional.
TEST(HttpRecords, ACountOfZeroNeverReadsTheHeaderPointer) {
    Marshaling_C_API_HttpResponse native{};
    native.headers = reinterpret_cast<Marshaling_C_API_HttpHeader*>(0x10);  // unreadable on purpose
    native.headerCount = 0;
    const HttpResponse record = HttpResponse::MarshalingReader::GetInstance(native);
    EXPECT_TRUE(record.Headers.empty());
    EXPECT_FALSE(record.Url);
}

TEST(HttpRecords, AHeaderCountPastTheSignedRangeFailsBeforeAnyHeaderIsRead) {
    Marshaling_C_API_HttpResponse native{};
    native.headers = reinterpret_cast<Marshaling_C_API_HttpHeader*>(0x10);
    // 0x80000000 is 2147483648, one above the allowed 2147483647. The pointer is not readable, so
    // the length must be checked before the first header is touched; the exact exception text
    // confirms which check stopped it.
    native.headerCount = 0x80000000u;
    try {
        HttpResponse::MarshalingReader::GetInstance(native);
        FAIL() << "no exception";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array headers length is out of range. Length: 2147483648, max length: 2147483647");
    }
}

// The same two headers in another order make the records unequal. Hashes are compared only once
// the records are equal, since unequal records are free to share a hash.
TEST(HttpRecords, HeaderOrderCountsInEqualityAndEqualRecordsHashAlike) {
    HttpRequest a("u", HttpRequestType::RUVO_HTTP_TYPE_GET, 1);
    HttpRequest b = a;
    a.Headers = {HttpHeader("A", "1"), HttpHeader("B", "2")};
    b.Headers = {HttpHeader("B", "2"), HttpHeader("A", "1")};
    EXPECT_FALSE(a == b);
    b.Headers = a.Headers;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
}

// The raw bytes are checked as well as the value read back, because a writer and a reader that
// share the same mistake would still agree with each other.
TEST(HttpRecords, TheDefaultConfigWritesFourZeroBytesAndReadsBack) {
    const HttpConfig config = HttpConstants::HttpDefaultConfig();
    MultiLevelStructAllocator allocator;
    const auto address = config.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 4);
    EXPECT_EQ(Bytes(address, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(HttpConfig::MarshalingReader::GetInstance(address), std::optional<HttpConfig>(config));
}

}  // namespace

#include <Vesk/RUVO/Http/Data/HttpArrays.hpp>

namespace {

using namespace Vesk::RUVO::Http::Data;
namespace Marshaling = Vesk::RUVO::ModuleApiBase::Marshaling;

TEST(HttpRecords, AnArrayOfRequestsIsOneCArrayWithTheHeaderListsAfterIt) {
    std::vector<HttpRequest> requests{HttpRequest("a", HttpRequestType::RUVO_HTTP_TYPE_GET, 1),
                                      HttpRequest("b", HttpRequestType::RUVO_HTTP_TYPE_PUT, 2)};
    requests[0].Headers = {HttpHeader("K", "V")};
    Marshaling::MultiLevelStructAllocator allocator;
    const auto address = MarshalingHttpRequestExtension::MarshalingAllocMemory(requests, allocator);
    // Two records of 40 bytes and one header of 16 make 96 bytes.
    EXPECT_EQ(allocator.BufferSize(), 2 * 40 + 16);
    // The structs are copied out, but their header and string pointers still lead to the original
    // memory, so the allocator and the requests must live until the reads below are done.
    const auto natives = Marshaling::MemoryTransfer::ReadArray<Marshaling_C_API_HttpRequest>(address, 2);
    EXPECT_EQ(HttpRequest::MarshalingReader::GetInstance(natives[0]), requests[0]);
    EXPECT_EQ(HttpRequest::MarshalingReader::GetInstance(natives[1]), requests[1]);
    // The first record's header sits at offset 80. Placing it straight after its own record, at
    // 40, would put it where C code indexing the array expects the second record.
    EXPECT_EQ(Marshaling::ToAddress(natives[0].headers), address + 80);  // after both records
}

}  // namespace
