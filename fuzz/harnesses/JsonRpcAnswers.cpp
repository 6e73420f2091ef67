// The JSON-RPC stand-in's answer reader, single and batch, and its string escapes. Besides
// "no crash", it checks what the reader promises against nlohmann's own reading:
//   - a text that is no strict JSON is refused (the error result with the parse-error code);
//   - a success keeps the result's raw text, which reads as the answer's "result" member,
//     and belongs to an answer whose id is exactly the call's;
//   - a JSON-RPC error carries the answer's own int32 code and message;
//   - a batch answers every call, in the calls' order, or is refused as a whole;
//   - Quote gives a literal that DecodeString reads back unchanged for any UTF-8 text, and
//     no JSON at all for text that is not UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Answers.hpp"
#include "JsonText.hpp"

namespace {

void Check(const bool promise) {
    if (!promise) {
        __builtin_trap();
    }
}

bool IsUtf8(const std::string& text) {
    try {
        static_cast<void>(nlohmann::json(text).dump());
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

void CheckAnswer(const std::string_view text, const JsonRpcAnswers::OwnedResponse& answer, const std::int64_t id,
                 const bool strict) {
    Check(answer.id == id);
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Check(answer.result == RUVO_JSON_RPC_RESULT_ERROR && answer.error.has_value());
        return;
    }
    switch (answer.result) {
        case RUVO_JSON_RPC_RESULT_OK: {
            Check(parsed.is_object() && parsed.contains("result") && answer.data && !answer.error);
            Check(parsed.contains("id") && parsed["id"].is_number_integer() && parsed["id"].get<std::int64_t>() == id);
            Check(!strict || parsed.value("jsonrpc", nlohmann::json()) == "2.0");
            const nlohmann::json result = nlohmann::json::parse(*answer.data, nullptr, false);
            Check(!result.is_discarded() && result == parsed["result"]);
            break;
        }
        case RUVO_JSON_RPC_RESULT_RPC_ERROR: {
            Check(parsed.is_object() && parsed.contains("error") && answer.error && !answer.data);
            const nlohmann::json& error = parsed["error"];
            Check(error.is_object() && error.contains("code") && error["code"].is_number_integer());
            Check(error["code"].get<std::int64_t>() == answer.error->code);
            if (answer.error->message) {
                Check(error["message"].is_string() && error["message"].get<std::string>() == *answer.error->message);
            }
            break;
        }
        default:
            Check(answer.result == RUVO_JSON_RPC_RESULT_ERROR && answer.error.has_value());
            break;
    }
}

void CheckStringRoundTrip(const std::string& text) {
    const std::string quoted = JsonText::Quote(text);
    if (!IsUtf8(text)) {
        Check(!JsonText::IsValue(quoted));
        return;
    }
    Check(JsonText::DecodeString(quoted) == std::optional<std::string>(text));
    // A literal the reader decodes gives the same text once quoted again.
    if (const std::optional<std::string> decoded = JsonText::DecodeString(text)) {
        Check(IsUtf8(*decoded));
        Check(JsonText::DecodeString(JsonText::Quote(*decoded)) == decoded);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool strict : {true, false}) {
        CheckAnswer(text, JsonRpcAnswers::ReadAnswer(text, 1, strict), 1, strict);
        const std::vector<std::int64_t> calls{1, 2, 3};
        const auto batch = JsonRpcAnswers::ReadBatchAnswers(text, calls, strict);
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_array()) {
            Check(!batch.has_value());
        }
        if (batch) {
            Check(batch->size() == calls.size());
            for (std::size_t i = 0; i < calls.size(); ++i) {
                Check((*batch)[i].id == calls[i]);
                Check((*batch)[i].result != RUVO_JSON_RPC_RESULT_OK || (*batch)[i].data.has_value());
            }
        }
    }
    CheckStringRoundTrip(std::string(text));
    return 0;
}
