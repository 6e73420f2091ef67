/*
 * Converts the records to and from the library's C structs and computes their hashes. Writing
 * takes three steps that must keep their order: reserve a section for each struct, allocate the
 * buffer, then fill the sections in. Sections are looked up by the address of the C++ object they
 * were reserved for, so that object must stay in place until the writing is done. Reading goes the
 * other way: a struct is copied out of native memory first, and then the texts and nested structs
 * it points to. Enumerations are cast in both directions without a range check.
 */
#include "Vesk/RUVO/JsonRpc/Data/JsonRpcRecords.hpp"

#include <cstddef>
#include <cstring>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/JsonRpc/Data/JsonRpcStatistics.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordLists.hpp"
#include "ruvo_json_rpc.h"

namespace Vesk::RUVO::JsonRpc::Data {

// The writers and readers rely on these layouts, so a differing C header stops the build. Here
// three 4-byte fields fill bytes 0 to 11, the 8-byte timeout needs alignment and starts at 16, and
// parsing at 24 is padded out to 32.
static_assert(sizeof(Marshaling_C_API_JsonRpcConfig) == 32);
static_assert(offsetof(Marshaling_C_API_JsonRpcConfig, httpRequestTimeoutMilliseconds) == 16);
static_assert(offsetof(Marshaling_C_API_JsonRpcConfig, parsing) == 24);
// An 8-byte id and two 8-byte pointers. With 4-byte pointers the size would be 16, so this file
// builds only for 64-bit targets.
static_assert(sizeof(Marshaling_C_API_JsonRpcRequest) == 24);
static_assert(sizeof(Marshaling_C_API_JsonRpcError) == 24);
// The id takes 8 bytes, the result 4 plus 4 of padding, and the data and error pointers 8 each.
// The batch writer's step of 32 between responses depends on this size.
static_assert(sizeof(Marshaling_C_API_JsonRpcResponse) == 32);
static_assert(offsetof(Marshaling_C_API_JsonRpcResponse, error) == 24);
static_assert(sizeof(Marshaling_C_API_JsonRpcRequestBatchResponse) == 32);
static_assert(offsetof(Marshaling_C_API_JsonRpcRequestBatchResponse, responseCount) == 24);
static_assert(sizeof(Marshaling_C_API_JsonRpcStatisticsEvent) == 16);
// One pointer and four 4-byte counts: 8 + 16 = 24, with no padding.
static_assert(sizeof(Marshaling_C_API_JsonRpcStatisticsEventBatchComplete) == 24);
static_assert(sizeof(Marshaling_C_API_JsonRpcStatisticsEventRequestSent) == 24);

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::RecordHash;

namespace {

// Makes a copy, so the text no longer depends on the library's memory.
Text TextAt(const char* pointer) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(pointer)); }
// The block belongs to the allocator, so the returned pointer must not be freed by itself or used
// after the allocator is disposed.
const char* Write(MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

// A responseCount of 2147483648, for instance, gives "Array responses length is out of range.
// Length: 2147483648, max length: 2147483647".
[[noreturn]] void OutOfRange(const char* field, const std::uint64_t length, const std::uint64_t max) {
    throw Runtime::IndexOutOfRangeException(std::string("Array ") + field + " length is out of range. Length: " +
                                            std::to_string(length) + ", max length: " + std::to_string(max));
}

}  // namespace

// ---- JsonRpcConfig ----

std::int32_t JsonRpcConfig::GetHashCode() const noexcept {
    // Adds the same fields that equality compares, so equal configurations hash alike. A field
    // added to the record belongs here too.
    RecordHash hash;
    hash.Add(RecordHash::Of(BatchSize));
    hash.Add(RecordHash::Of(BatchSizeBytes));
    hash.Add(static_cast<std::int32_t>(Compression));
    hash.Add(RecordHash::Of(HttpRequestTimeoutMilliseconds));
    hash.Add(static_cast<std::int32_t>(Parsing));
    return hash.Value();
}

NativeAddress JsonRpcConfig::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // The record's own address is the key for its section, and GetAddress below asks with the same
    // key.
    allocator.CalculateBufferSection<Marshaling_C_API_JsonRpcConfig>(this);
    allocator.Alloc();
    Marshaling_C_API_JsonRpcConfig native;
    std::memset(&native, 0, sizeof native);  // alignment bytes 12-15 and 28-31 are 0
    native.batchSize = BatchSize;
    native.batchSizeBytes = BatchSizeBytes;
    native.compression = static_cast<std::int32_t>(Compression);
    native.httpRequestTimeoutMilliseconds = HttpRequestTimeoutMilliseconds;
    native.parsing = static_cast<std::int32_t>(Parsing);
    MemoryTransfer::Write(native, allocator.GetAddress(this));
    return allocator.Address();
}

Marshaling_C_API_JsonRpcConfig JsonRpcConfig::AllocAndMarshalToCApiStruct(MultiLevelStructAllocator& allocator) const {
    // Lays the struct out in the allocator's buffer and copies it back out. The caller still has
    // to dispose of the allocator, but the returned value stays usable afterwards.
    return MemoryTransfer::Read<Marshaling_C_API_JsonRpcConfig>(MarshalingAllocMemory(allocator));
}

JsonRpcConfig JsonRpcConfig::GetInstanceFromNative(const Marshaling_C_API_JsonRpcConfig& native) {
    // Filled by position, in the order the record declares its fields. An unknown number for
    // compression or parsing is kept as it is.
    return JsonRpcConfig{native.batchSize, native.batchSizeBytes, static_cast<JsonRpcCompressionOption>(native.compression),
                         native.httpRequestTimeoutMilliseconds, static_cast<JsonRpcParseOption>(native.parsing)};
}

// ---- JsonRpcRequest ----

std::int32_t JsonRpcRequest::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(RequestId));
    hash.Add(Method);
    hash.Add(TheParams);
    return hash.Value();
}

// The address must have room for 24 bytes, reserved by the caller. The texts are written first
// because the struct needs their addresses.
void JsonRpcRequest::CopyMemory(const NativeAddress address, MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_JsonRpcRequest native;
    std::memset(&native, 0, sizeof native);
    native.requestId = RequestId;
    native.method = Write(allocator, Method);
    native.theParams = Write(allocator, TheParams);
    MemoryTransfer::Write(native, address);
}

JsonRpcRequest JsonRpcRequest::GetInstance(const Marshaling_C_API_JsonRpcRequest& native) {
    // Null pointers become null texts, while pointers to empty strings become empty texts, so the
    // two stay distinct.
    return JsonRpcRequest{native.requestId, TextAt(native.method), TextAt(native.theParams)};
}

NativeAddress MarshalingJsonRpcRequestExtension::MarshalingAllocMemory(
    const std::vector<std::optional<JsonRpcRequest>>& array, MultiLevelStructAllocator& allocator) {
    // A pass of its own, so the allocator is still untouched when this throws. The loops below
    // dereference each element without a further check.
    for (const auto& element : array) {
        if (!element) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
    }
    // Each element's own section, back to back from offset 0: one C array.
    for (const auto& element : array) {
        // The key is the address of the value inside the vector, so the vector must not be resized
        // before the copying ends. At 24 bytes each, the third request starts at 48.
        allocator.CalculateBufferSection<Marshaling_C_API_JsonRpcRequest>(&*element);
    }
    // Has to follow the last reservation, since the sizes gathered so far decide how large the
    // buffer is.
    allocator.Alloc();
    for (const auto& element : array) {
        element->CopyMemory(allocator.GetAddress(&*element), allocator);
    }
    return allocator.Address();
}

std::uint32_t MarshalingJsonRpcRequestExtension::CheckedCount(const std::size_t length) {
    // The limit itself is allowed: 4294967295 passes and 4294967296 throws. Without the check the
    // cast would turn 4294967296 into 0.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        OutOfRange("requests", length, std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(length);
}

// ---- JsonRpcError ----

std::int32_t JsonRpcError::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Code);
    hash.Add(Message);
    hash.Add(Data);
    return hash.Value();
}

std::optional<JsonRpcError> JsonRpcError::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    // Copies the fixed part first; the texts are then fetched through the pointers in that copy,
    // so the native blocks must still be alive here.
    const auto native = MemoryTransfer::Read<Marshaling_C_API_JsonRpcError>(address);
    return JsonRpcError{native.code, TextAt(native.message), TextAt(native.data)};
}

// ---- JsonRpcResponse ----

std::int32_t JsonRpcResponse::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(Id));
    hash.Add(static_cast<std::int32_t>(Result));
    hash.Add(Data);
    // An absent error adds nothing at all to the hash, unlike a null entry in a batch, which adds
    // 0.
    if (Error) {
        hash.Add(Error->GetHashCode());
    }
    return hash.Value();
}

// Must run before Alloc, and for each response whose CopyMemory will be called: CopyMemory looks
// up the section reserved here under the same key, the address of the error value.
void JsonRpcResponse::CalculateNested(MultiLevelStructAllocator& allocator) const {
    if (Error) {
        allocator.CalculateBufferSection<Marshaling_C_API_JsonRpcError>(&*Error);
    }
}

void JsonRpcResponse::CopyMemory(const NativeAddress address, MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_JsonRpcResponse native;
    std::memset(&native, 0, sizeof native);
    native.id = Id;
    native.result = static_cast<std::int32_t>(Result);
    native.data = Write(allocator, Data);
    // Tells the library's side, and the reader below, that there is no error.
    native.error = nullptr;
    if (Error) {
        // The section already has its final address after Alloc, so the pointer can be stored in
        // the response before the error itself is written.
        const NativeAddress errorAddress = allocator.GetAddress(&*Error);
        native.error = static_cast<Marshaling_C_API_JsonRpcError*>(Marshaling::ToPointer(errorAddress));
        Marshaling_C_API_JsonRpcError error;
        std::memset(&error, 0, sizeof error);
        error.code = Error->Code;
        error.message = Write(allocator, Error->Message);
        error.data = Write(allocator, Error->Data);
        // Both structs are written only now, when all their text pointers are filled in.
        MemoryTransfer::Write(native, address);
        MemoryTransfer::Write(error, errorAddress);
        return;
    }
    MemoryTransfer::Write(native, address);
}

NativeAddress JsonRpcResponse::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // The response is reserved first, so it sits at the start, where the returned address points.
    // With an error the buffer holds 32 bytes for the response and 24 for the error, 56 in all.
    allocator.CalculateBufferSection<Marshaling_C_API_JsonRpcResponse>(this);
    CalculateNested(allocator);
    allocator.Alloc();
    CopyMemory(allocator.GetAddress(this), allocator);
    return allocator.Address();
}

std::optional<JsonRpcResponse> JsonRpcResponse::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    // Copies the struct and leaves the rest to the overload below, which the batch reader also
    // uses for the elements of its array.
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_JsonRpcResponse>(address));
}

JsonRpcResponse JsonRpcResponse::MarshalingReader::GetInstance(const Marshaling_C_API_JsonRpcResponse& native) {
    // The error is read through its pointer, and a null pointer gives a null error. Result is not
    // used to decide whether there is one.
    return JsonRpcResponse{native.id, static_cast<JsonRpcResult>(native.result), TextAt(native.data),
                           JsonRpcError::MarshalingReader::GetInstance(Marshaling::ToAddress(native.error))};
}

NativeAddress MarshalingJsonRpcResponseExtension::MarshalingAllocMemory(
    const std::vector<std::optional<JsonRpcResponse>>& array, MultiLevelStructAllocator& allocator) {
    for (const auto& element : array) {
        if (!element) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
    }
    // Elements and errors are reserved in separate loops to keep the elements adjacent. For two
    // responses, the first with an error, the elements lie at 0 and 32 and the error at 64. In a
    // single loop the error would sit at 32, where a C caller expects the second element.
    for (const auto& element : array) {
        allocator.CalculateBufferSection<Marshaling_C_API_JsonRpcResponse>(&*element);
    }
    for (const auto& element : array) {
        element->CalculateNested(allocator);
    }
    allocator.Alloc();
    for (const auto& element : array) {
        element->CopyMemory(allocator.GetAddress(&*element), allocator);
    }
    return allocator.Address();
}

// ---- JsonRpcRequestBatchResponse ----

std::int32_t JsonRpcRequestBatchResponse::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(Id));
    hash.Add(static_cast<std::int32_t>(Result));
    for (const auto& response : Responses) {
        // A null entry still adds a value, so its place in the list affects what is hashed.
        hash.Add(response ? response->GetHashCode() : 0);
    }
    return hash.Value();
}

std::uint32_t JsonRpcRequestBatchResponse::CheckedCount(const std::size_t count) {
    // A separate check from the reader's: this one allows up to the full uint32 range, the reader
    // only up to the int32 maximum.
    if (count > std::numeric_limits<std::uint32_t>::max()) {
        OutOfRange("responses", count, std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(count);
}

NativeAddress JsonRpcRequestBatchResponse::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // Counts only the entries that will be written: a list of A, null, B gives 2. Reading the
    // result back gives A, B, which is not equal to the original record.
    const std::uint32_t count = CheckedCount(static_cast<std::size_t>(Marshaling::CountPresent(Responses)));
    allocator.CalculateBufferSection<Marshaling_C_API_JsonRpcRequestBatchResponse>(this);
    // One section for the whole array, with the vector's address as its key, because packing out
    // the nulls means an element's place is not its index in the vector.
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_JsonRpcResponse>(&Responses, static_cast<std::int32_t>(count));
    // Errors come after the array. With two responses the header takes bytes 0 to 31, the array 32
    // to 95, and the first error starts at 96.
    for (const auto& response : Responses) {
        if (response) {
            response->CalculateNested(allocator);
        }
    }
    allocator.Alloc();
    Marshaling_C_API_JsonRpcRequestBatchResponse native;
    std::memset(&native, 0, sizeof native);
    native.id = Id;
    native.result = static_cast<std::int32_t>(Result);
    const NativeAddress list = allocator.GetAddress(&Responses);
    native.responses = static_cast<Marshaling_C_API_JsonRpcResponse*>(Marshaling::ToPointer(list));
    native.responseCount = count;
    MemoryTransfer::Write(native, allocator.GetAddress(this));
    // Moves on only for entries that are written, which closes the gaps: for A, null, B the
    // responses go to offsets 0 and 32 of the array.
    std::int64_t index = 0;
    for (const auto& response : Responses) {
        if (response) {
            response->CopyMemory(Marshaling::Offset(list, index++ * 32), allocator);
        }
    }
    return allocator.Address();
}

std::optional<JsonRpcRequestBatchResponse> JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(
    const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    // Copies the 32-byte header only; the array behind its pointer is read in the overload below.
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_JsonRpcRequestBatchResponse>(address));
}

JsonRpcRequestBatchResponse JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(
    const Marshaling_C_API_JsonRpcRequestBatchResponse& native) {
    JsonRpcRequestBatchResponse record;
    record.Id = native.id;
    record.Result = static_cast<JsonRpcBatchResult>(native.result);
    // The count is cast to a signed 32-bit number further down, and a larger value would turn
    // negative there.
    if (native.responseCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        OutOfRange("responses", native.responseCount, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
    }
    if (native.responseCount == 0) {
        return record;
    }
    for (const auto& response : MemoryTransfer::ReadArray<Marshaling_C_API_JsonRpcResponse>(
             Marshaling::ToAddress(native.responses), static_cast<std::int32_t>(native.responseCount))) {
        // Each array element becomes a present entry, in the array's order, so a list read from
        // native memory contains no nulls.
        record.Responses.emplace_back(JsonRpcResponse::MarshalingReader::GetInstance(response));
    }
    return record;
}

// ---- Statistics ----

std::int32_t JsonRpcStatisticsEvent::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Type));
    // The address is hashed as a number and the payload is not opened, so hashing works even after
    // the library has released it.
    hash.Add(RecordHash::Of(static_cast<std::int64_t>(Data)));
    return hash.Value();
}

std::optional<JsonRpcStatisticsEvent> JsonRpcStatisticsEvent::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    const auto native = MemoryTransfer::Read<Marshaling_C_API_JsonRpcStatisticsEvent>(address);
    // The payload pointer is turned into an address and kept as it is; a null pointer becomes 0,
    // for which the payload readers give null.
    return JsonRpcStatisticsEvent{static_cast<JsonRpcStatisticsEventType>(native.type), Marshaling::ToAddress(native.data)};
}

// The record's name is pasted onto the C prefix to find the struct, so both must share it. The
// arguments are expressions over n, the local copy of that struct, and fill the record by
// position: for a batch's completion the endpoint comes first, then the four counts in declared
// order.
#define VESK_PAYLOAD_READER(Name, ...)                                                       \
    std::optional<Name> Name::MarshalingReader::GetInstance(const NativeAddress address) {   \
        if (address == 0) {                                                                  \
            return std::nullopt;                                                             \
        }                                                                                    \
        const auto n = MemoryTransfer::Read<Marshaling_C_API_##Name>(address);               \
        return Name{__VA_ARGS__};                                                            \
    }

VESK_PAYLOAD_READER(JsonRpcStatisticsEventBackoffEnter, TextAt(n.endpoint))
VESK_PAYLOAD_READER(JsonRpcStatisticsEventBackoffExit, TextAt(n.endpoint))
VESK_PAYLOAD_READER(JsonRpcStatisticsEventBatchComplete, TextAt(n.endpoint), n.requestCount, n.executedCount,
                    n.interceptedCount, n.backoffThrottledCount)
VESK_PAYLOAD_READER(JsonRpcStatisticsEventBatchingInterval, n.interval)
VESK_PAYLOAD_READER(JsonRpcStatisticsEventRequestQueued, TextAt(n.endpoint), n.requestId)
VESK_PAYLOAD_READER(JsonRpcStatisticsEventRequestSent, TextAt(n.endpoint), n.requestId, n.requestSize)
VESK_PAYLOAD_READER(JsonRpcStatisticsEventRequestResponse, TextAt(n.endpoint), n.requestId, n.responseSize)
VESK_PAYLOAD_READER(JsonRpcStatisticsEventRequestCancelled, n.requestId)
#undef VESK_PAYLOAD_READER

std::int32_t JsonRpcStatisticsEventBackoffEnter::GetHashCode() const noexcept {
    // The payload hashes from here on add the fields their defaulted equality compares, in
    // declared order, so a new field has to be added in both the record and its hash.
    RecordHash hash;
    hash.Add(Endpoint);
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventBackoffExit::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Endpoint);
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventBatchComplete::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Endpoint);
    // The four counts are added one by one, not summed, so each enters the hash as a value of its
    // own.
    for (const std::int32_t count : {RequestCount, ExecutedCount, InterceptedCount, BackoffThrottledCount}) {
        hash.Add(count);
    }
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventBatchingInterval::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(Interval));
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventRequestQueued::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Endpoint);
    hash.Add(RecordHash::Of(RequestId));
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventRequestSent::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Endpoint);
    // The 64-bit numbers go through RecordHash::Of first, while 32-bit counts are added as they
    // are.
    hash.Add(RecordHash::Of(RequestId));
    hash.Add(RecordHash::Of(RequestSize));
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventRequestResponse::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Endpoint);
    hash.Add(RecordHash::Of(RequestId));
    hash.Add(RecordHash::Of(ResponseSize));
    return hash.Value();
}
std::int32_t JsonRpcStatisticsEventRequestCancelled::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(RequestId));
    return hash.Value();
}

}  // namespace Vesk::RUVO::JsonRpc::Data
