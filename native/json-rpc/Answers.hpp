#pragma once
// Reading the server's JSON-RPC answers into owned records that the C records point into.
// Every answer is checked with a strict JSON grammar first (numbers, escapes, surrogates,
// UTF-8); results and error data keep their raw text, as the records carry them.
//
// An answer that is not what the call asked for becomes the RUVO_JSON_RPC_RESULT_ERROR
// result with the parse-error code and a message naming the fault: no strict JSON, no
// object, an object with a repeated member name, both result and error or neither, an id
// that is not the call's (null is accepted only beside an error, where the server could
// not read the call), an error that is no object, whose code is no int32 or whose message
// is no string, and in strict parsing a "jsonrpc" member other than "2.0".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo_json_rpc.h"

namespace JsonRpcAnswers {

constexpr std::int32_t ParseError = -32700;
constexpr std::int32_t OtherError = -32000;

struct OwnedError {
    std::int32_t code = 0;
    std::optional<std::string> message;
    std::optional<std::string> data;
    Marshaling_C_API_JsonRpcError record{};

    const Marshaling_C_API_JsonRpcError* Finish();
};

struct OwnedResponse {
    std::int64_t id = 0;
    std::int32_t result = RUVO_JSON_RPC_RESULT_ERROR;
    std::optional<std::string> data;
    std::optional<OwnedError> error;

    // The C record; it points into this object, which must outlive it.
    Marshaling_C_API_JsonRpcResponse Finish();
};

// A response of the error result for call id with the code and message given.
OwnedResponse Failure(std::int64_t id, std::int32_t code, std::string message);

// One answer object, for the call with this id.
OwnedResponse ReadAnswer(std::string_view text, std::int64_t id, bool strict);

// A batch's answer array: one response per call id, in the calls' order; a call the server
// left out ends in an error ("No answer"), and so does a call whose id two elements claim.
// None when the text is not a strict JSON array.
std::optional<std::vector<OwnedResponse>> ReadBatchAnswers(std::string_view text, const std::vector<std::int64_t>& callIds,
                                                           bool strict);

// The answers of a batch refused as a whole (a status outside 2xx, a body that is no
// answer array): one error per call, in the calls' order. A call keeps the JSON-RPC error
// the server sent for it, in an array element of its id or as the one error object of the
// body; every other call gets `error`.
std::vector<OwnedResponse> RefusedBatchAnswers(std::string_view text, const std::vector<std::int64_t>& callIds,
                                               bool strict, const OwnedError& error);

// An integer JSON value that fits int64 (no fraction, no exponent); none otherwise.
std::optional<std::int64_t> IntegerOf(std::string_view value);

}  // namespace JsonRpcAnswers
