/*
 * Converts the four HTTP records (header, request, response, config) to and from the C structs of
 * ruvo_http.h, and computes their hashes. Writing takes two passes over one allocator:
 * CalculateMemory reserves sections keyed by the address of the source object, Alloc creates the
 * buffer, and CopyMemory looks the same addresses up again to fill it. The source record must
 * therefore stay in place and unchanged until the copy is done, and the resulting pointers depend
 * on the allocator. Reading goes the other way and yields records that own their text as
 * std::string, with header arrays passing through one range check.
 */
#include <cstddef>
#include <cstring>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Http/Data/HttpConfig.hpp"
#include "Vesk/RUVO/Http/Data/HttpHeader.hpp"
#include "Vesk/RUVO/Http/Data/HttpRequest.hpp"
#include "Vesk/RUVO/Http/Data/HttpResponse.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordLists.hpp"
#include "ruvo_http.h"

namespace Vesk::RUVO::Http::Data {

// These checks stop the build when the C structs differ from the layout the binding relies on. The
// header record is two pointers, so a size of 16 also means that pointers are 8 bytes wide; a
// 32-bit build fails here.
static_assert(sizeof(Marshaling_C_API_HttpConfig) == 4);
static_assert(sizeof(Marshaling_C_API_HttpHeader) == 16);
// In the request, headers sits at 16 and its count at 24. The 4-byte count ends at 28 while
// timeout starts at 32, which leaves bytes 28 to 31 as padding.
static_assert(sizeof(Marshaling_C_API_HttpRequest) == 40);
static_assert(offsetof(Marshaling_C_API_HttpRequest, headers) == 16);
static_assert(offsetof(Marshaling_C_API_HttpRequest, headerCount) == 24);
static_assert(offsetof(Marshaling_C_API_HttpRequest, timeout) == 32);
// The response orders its fields differently from the request, though both take 40 bytes: headers
// is at 8 rather than 16 and its count at 16 rather than 24. One struct can't be read as the
// other.
static_assert(sizeof(Marshaling_C_API_HttpResponse) == 40);
static_assert(offsetof(Marshaling_C_API_HttpResponse, headers) == 8);
static_assert(offsetof(Marshaling_C_API_HttpResponse, headerCount) == 16);
static_assert(offsetof(Marshaling_C_API_HttpResponse, url) == 24);
static_assert(offsetof(Marshaling_C_API_HttpResponse, dataSize) == 32);

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::IntPtrExtensions;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;
using Marshaling::NativeAddress;
using Marshaling::RecordHash;

namespace {

// Gives the C pointer for an optional text. The memory comes from the allocator, so the pointer
// must not be used once the allocator has been disposed.
const char* Text(MultiLevelStructAllocator& allocator, const std::optional<std::string>& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

// The reading counterpart of Text: it returns an owned string, so a record that was read holds no
// pointer into native memory.
std::optional<std::string> TextAt(const char* pointer) { return IntPtrExtensions::AsString(Marshaling::ToAddress(pointer)); }

// The list's part of a record hash: each header's hash in list order (0 for a null one).
void AddHeaders(RecordHash& hash, const HttpHeaderList& headers) {
    // A null header still adds a value, so it counts as a position in the list. This matches
    // comparing the lists element by element, where a list with a null entry differs from one
    // without it.
    for (const auto& header : headers) {
        hash.Add(header ? header->GetHashCode() : 0);
    }
}

// Shared by the request and response readers. The list it returns holds no null entries, because
// the native array stores header records inline rather than pointers to them.
HttpHeaderList ReadHeaders(const Marshaling_C_API_HttpHeader* headers, const std::uint32_t count) {
    // The count is checked before the array is touched; a count of 0 never reads it.
    if (count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        // The exception leaves through GetInstance, so the caller gets no partly filled record.
        throw Runtime::IndexOutOfRangeException("Array headers length is out of range. Length: " + std::to_string(count) +
                                                ", max length: " +
                                                std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    // The cast keeps the value because of the check above: 2147483647 passes unchanged, while
    // 2147483648 would have turned into a negative count.
    const auto checked = static_cast<std::int32_t>(count);
    HttpHeaderList list;
    list.reserve(static_cast<std::size_t>(checked));
    if (checked == 0) {
        return list;
    }
    for (const auto& native : MemoryTransfer::ReadArray<Marshaling_C_API_HttpHeader>(Marshaling::ToAddress(headers), checked)) {
        list.emplace_back(HttpHeader::MarshalingReader::GetInstance(native));
    }
    return list;
}

}  // namespace

// ---- HttpHeader ----

HttpHeader::HttpHeader(std::optional<std::string> key, std::optional<std::string> value)
    : Key(std::move(key)), Value(std::move(value)) {}

// Key and Value go in with a fixed order. AddHeaders feeds this result into the hash of a request
// or response, so a change here changes those hashes too.
std::int32_t HttpHeader::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Key);
    hash.Add(Value);
    return hash.Value();
}

void HttpHeader::MarshalingHttpHeaderWriter::CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_HttpHeader>(source_);
}

// Only the 16-byte record is reserved here. The key and value texts are not part of this pass;
// CreateNativeBase requests them while copying. With calculateBase false nothing is reserved,
// which suits a header whose place is already part of a larger section.
void HttpHeader::MarshalingHttpHeaderWriter::CalculateMemory(MultiLevelStructAllocator& allocator,
                                                             const bool calculateBase) const {
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
}

// Builds the C record as a value, without deciding where it is stored. The texts behind its two
// pointers belong to the allocator, so the value is usable only as long as they are.
Marshaling_C_API_HttpHeader HttpHeader::MarshalingHttpHeaderWriter::CreateNativeBase(
    MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_HttpHeader native;
    std::memset(&native, 0, sizeof native);
    native.key = Text(allocator, source_->Key);
    native.value = Text(allocator, source_->Value);
    return native;
}

// Writes to an address the caller chose, so it doesn't need a section reserved for this header.
// The overload without an address does: it looks up the one keyed by the source.
void HttpHeader::MarshalingHttpHeaderWriter::CopyMemory(const NativeAddress address,
                                                        MultiLevelStructAllocator& allocator) const {
    MemoryTransfer::Write(CreateNativeBase(allocator), address);
}

void HttpHeader::MarshalingHttpHeaderWriter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    CopyMemory(allocator.GetAddress(source_), allocator);
}

// Runs both passes for a single header. Each MarshalingWriter call makes a new temporary writer,
// but both point at this same object, so the address reserved in the first pass is found again in
// the second.
NativeAddress HttpHeader::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    MarshalingWriter().CalculateMemory(allocator, true);
    allocator.Alloc();
    MarshalingWriter().CopyMemory(allocator);
    return allocator.Address();
}

// A null address gives nullopt, which differs from a header that exists but has no key or value.
std::optional<HttpHeader> HttpHeader::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_HttpHeader>(address));
}

HttpHeader HttpHeader::MarshalingReader::GetInstance(const Marshaling_C_API_HttpHeader& native) {
    return HttpHeader(TextAt(native.key), TextAt(native.value));
}

// Elements lie next to each other as whole structs, so a null entry can't occur and the result has
// no optional elements.
std::vector<HttpHeader> HttpHeader::MarshalingReader::GetArray(const NativeAddress address, const std::int32_t count) {
    std::vector<HttpHeader> records;
    for (const auto& native : MemoryTransfer::ReadArray<Marshaling_C_API_HttpHeader>(address, count)) {
        records.push_back(GetInstance(native));
    }
    return records;
}

// ---- HttpRequest ----

HttpRequest::HttpRequest(std::optional<std::string> url, const HttpRequestType type, const std::uint64_t timeout)
    : Url(std::move(url)), Type(type), Timeout(timeout) {}

// Timeout is 64 bits wide and is reduced by RecordHash::Of before it is added. Headers come last,
// in list order, so the same headers in another order are generally a different hash input.
std::int32_t HttpRequest::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Url);
    hash.Add(static_cast<std::int32_t>(Type));
    hash.Add(RecordHash::Of(Timeout));
    AddHeaders(hash, Headers);
    return hash.Value();
}

void HttpRequest::MarshalingHttpRequestWriter::CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_HttpRequest>(source_);
}

// Reserves the record first and the header array after it. The order matters:
// MarshalingAllocMemory returns the start of the buffer, and Http::Send hands that address to the
// library as the request itself.
void HttpRequest::MarshalingHttpRequestWriter::CalculateMemory(MultiLevelStructAllocator& allocator,
                                                               const bool calculateBase) const {
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
    Marshaling::CalculateRecordList<Marshaling_C_API_HttpHeader>(allocator, source_->Headers);
}

// Needs a finished CalculateMemory and Alloc on the same allocator, since the address of the
// header array is looked up rather than created here.
void HttpRequest::MarshalingHttpRequestWriter::CopyMemory(const NativeAddress address,
                                                          MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_HttpRequest native;
    std::memset(&native, 0, sizeof native);  // padding is written as 0
    native.url = Text(allocator, source_->Url);
    native.type = static_cast<std::int32_t>(source_->Type);
    // The key is the address of the list member, not of the record or its first header. The
    // array's address is already fixed at this point, although its contents are only written at
    // the end of this method.
    native.headers = static_cast<Marshaling_C_API_HttpHeader*>(Marshaling::ToPointer(allocator.GetAddress(&source_->Headers)));
    // Null headers are left out of the count. A list of {A, null, B} gives headerCount 2, and
    // reading it back gives {A, B}, so such a request does not compare equal to its own round
    // trip.
    native.headerCount = static_cast<std::uint32_t>(Marshaling::CountPresent(source_->Headers));
    native.timeout = source_->Timeout;
    MemoryTransfer::Write(native, address);
    Marshaling::CopyRecordList<Marshaling_C_API_HttpHeader>(allocator, source_->Headers);
}

void HttpRequest::MarshalingHttpRequestWriter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    CopyMemory(allocator.GetAddress(source_), allocator);
}

// The returned address is the request record at the start of the buffer. The caller keeps the
// allocator undisposed while the address is in use; Http::Send disposes it only after the native
// send has returned.
NativeAddress HttpRequest::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    MarshalingWriter().CalculateMemory(allocator, true);
    allocator.Alloc();
    MarshalingWriter().CopyMemory(allocator);
    return allocator.Address();
}

std::optional<HttpRequest> HttpRequest::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_HttpRequest>(address));
}

// Type is cast without checking that it is a known value. The headers are read before the url, so
// a header count out of range throws before the url text is copied.
HttpRequest HttpRequest::MarshalingReader::GetInstance(const Marshaling_C_API_HttpRequest& native) {
    HttpRequest record;
    record.Type = static_cast<HttpRequestType>(native.type);
    record.Timeout = native.timeout;
    record.Headers = ReadHeaders(native.headers, native.headerCount);
    record.Url = TextAt(native.url);
    return record;
}

// One element with a header count out of range makes the whole call throw, and the elements
// already read are dropped with the local vector.
std::vector<HttpRequest> HttpRequest::MarshalingReader::GetArray(const NativeAddress address, const std::int32_t count) {
    std::vector<HttpRequest> records;
    for (const auto& native : MemoryTransfer::ReadArray<Marshaling_C_API_HttpRequest>(address, count)) {
        records.push_back(GetInstance(native));
    }
    return records;
}

// ---- HttpResponse ----

HttpResponse::HttpResponse(const HttpResultCode resultCode, const HttpStatusCode statusCode,
                           std::optional<std::string> url, const std::uint64_t dataSize)
    : ResultCode(resultCode), StatusCode(statusCode), Url(std::move(url)), DataSize(dataSize) {}

// Covers the same five fields as operator==, so equal responses get equal hashes. A field added to
// one has to be added to the other.
std::int32_t HttpResponse::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(ResultCode));
    hash.Add(static_cast<std::int32_t>(StatusCode));
    hash.Add(Url);
    hash.Add(RecordHash::Of(DataSize));
    AddHeaders(hash, Headers);
    return hash.Value();
}

void HttpResponse::MarshalingHttpResponseWriter::CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_HttpResponse>(source_);
}

// With calculateBase false the header array is still reserved; only the 40-byte record is skipped,
// for a caller that has already made room for it.
void HttpResponse::MarshalingHttpResponseWriter::CalculateMemory(MultiLevelStructAllocator& allocator,
                                                                 const bool calculateBase) const {
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
    Marshaling::CalculateRecordList<Marshaling_C_API_HttpHeader>(allocator, source_->Headers);
}

void HttpResponse::MarshalingHttpResponseWriter::CopyMemory(const NativeAddress address,
                                                            MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_HttpResponse native;
    // The whole struct is copied out below, and bytes 20 to 23, between the 4-byte headerCount and
    // url, belong to no field. Without the clearing they would carry leftover stack contents.
    std::memset(&native, 0, sizeof native);
    native.resultCode = static_cast<std::int32_t>(source_->ResultCode);
    native.statusCode = static_cast<std::int32_t>(source_->StatusCode);
    native.headers = static_cast<Marshaling_C_API_HttpHeader*>(Marshaling::ToPointer(allocator.GetAddress(&source_->Headers)));
    // Has to agree with what CopyRecordList writes below, because the reader takes exactly this
    // many headers from the array.
    native.headerCount = static_cast<std::uint32_t>(Marshaling::CountPresent(source_->Headers));
    native.url = Text(allocator, source_->Url);
    native.dataSize = source_->DataSize;
    MemoryTransfer::Write(native, address);
    Marshaling::CopyRecordList<Marshaling_C_API_HttpHeader>(allocator, source_->Headers);
}

void HttpResponse::MarshalingHttpResponseWriter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    CopyMemory(allocator.GetAddress(source_), allocator);
}

NativeAddress HttpResponse::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    MarshalingWriter().CalculateMemory(allocator, true);
    allocator.Alloc();
    MarshalingWriter().CopyMemory(allocator);
    return allocator.Address();
}

// The response callback in Http.cpp reads through this overload, so a null response pointer
// reaches the user's callback as nullopt instead of a default response.
std::optional<HttpResponse> HttpResponse::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_HttpResponse>(address));
}

// Result and status codes are cast as they are, so a number without a named enumerator is not
// rejected here.
HttpResponse HttpResponse::MarshalingReader::GetInstance(const Marshaling_C_API_HttpResponse& native) {
    HttpResponse record;
    record.ResultCode = static_cast<HttpResultCode>(native.resultCode);
    record.StatusCode = static_cast<HttpStatusCode>(native.statusCode);
    record.DataSize = native.dataSize;
    record.Headers = ReadHeaders(native.headers, native.headerCount);
    record.Url = TextAt(native.url);
    return record;
}

std::vector<HttpResponse> HttpResponse::MarshalingReader::GetArray(const NativeAddress address, const std::int32_t count) {
    std::vector<HttpResponse> records;
    for (const auto& native : MemoryTransfer::ReadArray<Marshaling_C_API_HttpResponse>(address, count)) {
        records.push_back(GetInstance(native));
    }
    return records;
}

// ---- HttpConfig ----

std::int32_t HttpConfig::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(NumThreadsOnAndroid));
    return hash.Value();
}

// The section is keyed by the config's own address, which the CopyMemory overload without an
// address uses to find it.
void HttpConfig::MarshalingHttpConfigWriter::CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_HttpConfig>(source_);
}

void HttpConfig::MarshalingHttpConfigWriter::CalculateMemory(MultiLevelStructAllocator& allocator,
                                                             const bool calculateBase) const {
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
}

// The config holds a number and no pointers, so the allocator parameter stays unnamed and unused.
void HttpConfig::MarshalingHttpConfigWriter::CopyMemory(const NativeAddress address, MultiLevelStructAllocator&) const {
    MemoryTransfer::Write(Marshaling_C_API_HttpConfig{source_->NumThreadsOnAndroid}, address);
}

void HttpConfig::MarshalingHttpConfigWriter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    CopyMemory(allocator.GetAddress(source_), allocator);
}

// Marshals into the allocator's buffer and then reads the struct back as a value. The copy
// contains no pointer into that buffer, so it stays valid after the allocator is disposed; the
// Http constructor passes it to the library this way.
Marshaling_C_API_HttpConfig HttpConfig::MarshalingHttpConfigWriter::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    return MemoryTransfer::Read<Marshaling_C_API_HttpConfig>(source_->MarshalingAllocMemory(allocator));
}

NativeAddress HttpConfig::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    MarshalingWriter().CalculateMemory(allocator, true);
    allocator.Alloc();
    MarshalingWriter().CopyMemory(allocator);
    return allocator.Address();
}

// Nullopt means that there was no config at all, which a caller can tell apart from one whose
// thread count is 0.
std::optional<HttpConfig> HttpConfig::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_HttpConfig>(address));
}

HttpConfig HttpConfig::MarshalingReader::GetInstance(const Marshaling_C_API_HttpConfig& native) {
    return HttpConfig(native.numThreadsOnAndroid);
}

std::vector<HttpConfig> HttpConfig::MarshalingReader::GetArray(const NativeAddress address, const std::int32_t count) {
    std::vector<HttpConfig> records;
    for (const auto& native : MemoryTransfer::ReadArray<Marshaling_C_API_HttpConfig>(address, count)) {
        records.push_back(GetInstance(native));
    }
    return records;
}

}  // namespace Vesk::RUVO::Http::Data
