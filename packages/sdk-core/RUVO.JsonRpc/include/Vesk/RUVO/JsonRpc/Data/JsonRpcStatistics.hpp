/*
 * Passes statistics on in two steps. The event's reader copies out only the type and the payload's
 * address; the receiver then picks the payload record that fits the type and gives its reader that
 * address. The event record does not check this choice, so the wrong reader would interpret the
 * bytes as another struct. A payload record holds copies of the texts and numbers, so it may be
 * kept after the callback, while the event's address may not.
 */
#pragma once
// A statistics event: its type and the raw address of its payload, which stays the
// library's and is read (with the payload record of the type) during the callback only.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"

namespace Vesk::RUVO::JsonRpc::Data {

// The library's number is cast to this type without a range check, so a switch over it needs to
// cope with values outside 0 to 7.
enum class JsonRpcStatisticsEventType : std::int32_t {
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BACKOFF_ENTER = 0,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BACKOFF_EXIT = 1,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BATCH_COMPLETE = 2,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BATCHING_INTERVAL_CHANGE = 3,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_QUEUED = 4,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_SENT = 5,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_RESPONSE = 6,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_CANCELLED = 7,
};

struct JsonRpcStatisticsEvent {
    JsonRpcStatisticsEventType Type = JsonRpcStatisticsEventType::RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BACKOFF_ENTER;
    // Not owned: copying the event copies the address alone, and nothing is released when the
    // event goes away.
    ModuleApiBase::Marshaling::NativeAddress Data = 0;

    // Equal by type and payload address, whatever the payloads hold.
    friend bool operator==(const JsonRpcStatisticsEvent&, const JsonRpcStatisticsEvent&) = default;
    // Built from the type and the address, the same two values that equality compares, so equal
    // events hash alike.
    std::int32_t GetHashCode() const noexcept;
    // Gives null for address 0 and does not follow the payload pointer.
    struct MarshalingReader {
        static std::optional<JsonRpcStatisticsEvent> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
    };
};

using Text = std::optional<std::string>;

// The payload records, each read from its C struct (0 gives null).
#define VESK_JSONRPC_PAYLOAD(Name, ...)                                                     \
    struct Name {                                                                           \
        __VA_ARGS__                                                                         \
        friend bool operator==(const Name&, const Name&) = default;                         \
        std::int32_t GetHashCode() const noexcept;                                          \
        struct MarshalingReader {                                                           \
            static std::optional<Name> GetInstance(ModuleApiBase::Marshaling::NativeAddress address); \
        };                                                                                  \
    };

// The order of the fields matters: the readers fill these records by position, so a field moved
// here has to move in the matching reader too. Two fields of one type that were swapped in one
// place only would still compile.
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventBackoffEnter, Text Endpoint;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventBackoffExit, Text Endpoint;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventBatchComplete, Text Endpoint; std::int32_t RequestCount = 0;
                     std::int32_t ExecutedCount = 0; std::int32_t InterceptedCount = 0;
                     std::int32_t BackoffThrottledCount = 0;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventBatchingInterval, std::uint64_t Interval = 0;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventRequestQueued, Text Endpoint; std::int64_t RequestId = 0;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventRequestSent, Text Endpoint; std::int64_t RequestId = 0;
                     std::int64_t RequestSize = 0;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventRequestResponse, Text Endpoint; std::int64_t RequestId = 0;
                     std::int64_t ResponseSize = 0;)
VESK_JSONRPC_PAYLOAD(JsonRpcStatisticsEventRequestCancelled, std::int64_t RequestId = 0;)

#undef VESK_JSONRPC_PAYLOAD

}  // namespace Vesk::RUVO::JsonRpc::Data
