#pragma once
// The JSON-RPC client's records, enumerations and constants. Each record is a plain value
// with value equality and the SDK's record hash; its writer lays it out in one native
// buffer (texts in blocks of their own) and its reader copies it out of native memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C mirrors, declared only; the readers and writers are defined with them.
struct Marshaling_C_API_JsonRpcConfig;
struct Marshaling_C_API_JsonRpcRequest;
struct Marshaling_C_API_JsonRpcResponse;
struct Marshaling_C_API_JsonRpcRequestBatchResponse;

namespace Vesk::RUVO::JsonRpc::Data {

using Text = std::optional<std::string>;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;

enum class JsonRpcFlag : std::int32_t { RUVO_JSON_RPC_FLAG_NONE = 0, RUVO_JSON_RPC_FLAG_HIGH_PRIORITY = 1 };
// On is 0, off is 1.
enum class JsonRpcCompressionOption : std::int32_t { RUVO_JSON_RPC_COMPRESSION_ON = 0, RUVO_JSON_RPC_COMPRESSION_OFF = 1 };
enum class JsonRpcParseOption : std::int32_t { RUVO_JSON_RPC_PARSING_STRICT = 0, RUVO_JSON_RPC_PARSING_RELAXED = 1 };
enum class JsonRpcResult : std::int32_t {
    RUVO_JSON_RPC_RESULT_OK = 1,
    RUVO_JSON_RPC_RESULT_RPC_ERROR = 2,
    RUVO_JSON_RPC_RESULT_BACKOFF_ACTIVE = 3,
    RUVO_JSON_RPC_RESULT_ERROR = 4,
};
enum class JsonRpcBatchResult : std::int32_t {
    RUVO_JSON_RPC_BATCH_RESULT_OK = 1,
    RUVO_JSON_RPC_BATCH_RESULT_BATCH_TOO_LARGE = 2,
    RUVO_JSON_RPC_BATCH_RESULT_TIMEOUT = 3,
    RUVO_JSON_RPC_BATCH_RESULT_ERROR = 4,
};
enum class JsonRpcDebugRequestEventType : std::int32_t {
    RUVO_JSON_RPC_DEBUG_REQUEST_EVENT_QUEUED = 0,
    RUVO_JSON_RPC_DEBUG_REQUEST_EVENT_SENT = 1,
    RUVO_JSON_RPC_DEBUG_REQUEST_EVENT_RESPONSE = 2,
};

struct JsonRpcConfig {
    std::uint32_t BatchSize = 0;
    std::uint32_t BatchSizeBytes = 0;
    JsonRpcCompressionOption Compression = JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON;
    std::int64_t HttpRequestTimeoutMilliseconds = 0;
    JsonRpcParseOption Parsing = JsonRpcParseOption::RUVO_JSON_RPC_PARSING_STRICT;

    friend bool operator==(const JsonRpcConfig&, const JsonRpcConfig&) = default;
    std::int32_t GetHashCode() const noexcept;
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    // The C struct by value (it points at nothing).
    Marshaling_C_API_JsonRpcConfig AllocAndMarshalToCApiStruct(MultiLevelStructAllocator& allocator) const;
    static JsonRpcConfig GetInstanceFromNative(const Marshaling_C_API_JsonRpcConfig& native);
};

struct JsonRpcRequest {
    std::int64_t RequestId = 0;
    Text Method;
    Text TheParams;

    friend bool operator==(const JsonRpcRequest&, const JsonRpcRequest&) = default;
    std::int32_t GetHashCode() const noexcept;
    void CopyMemory(NativeAddress address, MultiLevelStructAllocator& allocator) const;
    static JsonRpcRequest GetInstance(const Marshaling_C_API_JsonRpcRequest& native);
};

// Lays a batch's requests out as one C array at the start of a fresh allocator; a null
// element throws NullReferenceException before anything is written.
struct MarshalingJsonRpcRequestExtension {
    static NativeAddress MarshalingAllocMemory(const std::vector<std::optional<JsonRpcRequest>>& array,
                                               MultiLevelStructAllocator& allocator);
    // The array's length as the uint32 count; longer throws IndexOutOfRangeException
    // "Array requests length is out of range. Length: <n>, max length: 4294967295".
    static std::uint32_t CheckedCount(std::size_t length);
};

struct JsonRpcError {
    std::int32_t Code = 0;
    Text Message;
    Text Data;

    friend bool operator==(const JsonRpcError&, const JsonRpcError&) = default;
    std::int32_t GetHashCode() const noexcept;
    struct MarshalingReader {
        // Null for 0; text pointers of 0 give null texts; nothing is validated.
        static std::optional<JsonRpcError> GetInstance(NativeAddress address);
    };
};

struct JsonRpcResponse {
    std::int64_t Id = 0;
    JsonRpcResult Result = static_cast<JsonRpcResult>(0);
    Text Data;
    std::optional<JsonRpcError> Error;

    friend bool operator==(const JsonRpcResponse&, const JsonRpcResponse&) = default;
    std::int32_t GetHashCode() const noexcept;
    // Sizing: the error's 24-byte section after everything reserved so far.
    void CalculateNested(MultiLevelStructAllocator& allocator) const;
    void CopyMemory(NativeAddress address, MultiLevelStructAllocator& allocator) const;
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static std::optional<JsonRpcResponse> GetInstance(NativeAddress address);
        static JsonRpcResponse GetInstance(const Marshaling_C_API_JsonRpcResponse& native);
    };
};

// Lays responses out as one C array at the start of a fresh allocator, each non-null error
// in a section after all the elements; a null element throws NullReferenceException.
struct MarshalingJsonRpcResponseExtension {
    static NativeAddress MarshalingAllocMemory(const std::vector<std::optional<JsonRpcResponse>>& array,
                                               MultiLevelStructAllocator& allocator);
};

struct JsonRpcRequestBatchResponse {
    std::int64_t Id = 0;
    JsonRpcBatchResult Result = static_cast<JsonRpcBatchResult>(0);
    std::vector<std::optional<JsonRpcResponse>> Responses;

    friend bool operator==(const JsonRpcRequestBatchResponse&, const JsonRpcRequestBatchResponse&) = default;
    std::int32_t GetHashCode() const noexcept;
    // Null responses are packed out: responseCount says how many were written.
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    static std::uint32_t CheckedCount(std::size_t count);
    struct MarshalingReader {
        static std::optional<JsonRpcRequestBatchResponse> GetInstance(NativeAddress address);
        // A responseCount of 2147483648 or more throws IndexOutOfRangeException before any
        // response is read; a count of 0 never reads the pointer.
        static JsonRpcRequestBatchResponse GetInstance(const Marshaling_C_API_JsonRpcRequestBatchResponse& native);
    };
};

struct JsonRpcConstants {
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_PARSE_ERROR = -32700;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_INVALID_REQUEST = -32600;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_METHOD_NOT_FOUND = -32601;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_INVALID_PARAMS = -32602;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_INTERNAL_ERROR = -32603;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_SERVICE_UNAVAILABLE = -32099;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_OTHER_ERROR = -32000;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_SERVER_ERROR = -32001;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_REQUEST_TIMEOUT = -33000;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_AUTHENTICATION_ERROR = 2;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_NO_SESSION_KEY_ERROR = 3;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_MAX_SIZE_EXCEEDED = 4;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_SERVER_BLOCK = 5;
    static constexpr std::int32_t RUVO_JSON_RPC_ERROR_USER_FORGOTTEN_ERROR = 6;
    static constexpr std::int32_t RUVO_JSON_RPC_BACK_OFF_ACTIVE = -32002;
    static constexpr std::int64_t RUVO_JSON_RPC_ERROR_OBSERVER_ID_INVALID = -1;
    static constexpr std::int64_t RUVO_JSON_RPC_STATISTICS_CALLBACK_ID_INVALID = -1;
    static JsonRpcConfig JsonRpcDefaultConfig() {
        return JsonRpcConfig{25, 131072, JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON, 60000,
                             JsonRpcParseOption::RUVO_JSON_RPC_PARSING_RELAXED};
    }
};

}  // namespace Vesk::RUVO::JsonRpc::Data
