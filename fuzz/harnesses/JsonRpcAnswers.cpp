// The JSON-RPC stand-in's answer reader, single and batch, and its string escapes. Besides
// "no crash", it checks what the reader promises against nlohmann's own reading:
//   - a text that is no strict JSON is refused (the error result with the parse-error code);
//   - a success keeps the result's raw text, which reads as the answer's "result" member,
//     and belongs to an answer whose id is exactly the call's;
//   - a JSON-RPC error carries the answer's own int32 code and message;
//   - an answer with a repeated member name (at its top or in its error), with both result
//     and error, with an error message that is no string, or nested deeper than 64 levels
//     is never taken;
//   - a batch answers every call, in the calls' order, or is refused as a whole; a call is
//     answered only by the one element that carries its id; a batch refused as a whole
//     still gives every call an error;
//   - Quote gives a literal that DecodeString reads back unchanged for any UTF-8 text, and
//     for other text a literal whose ill-formed bytes read as U+FFFD.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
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

// What nlohmann's reader hides: a member name repeated in the top object or in its "error"
// object (it keeps the last), and the deepest nesting.
struct Shape {
    bool repeated = false;
    int depth = 0;
};

Shape ShapeOf(const std::string_view text) {
    Shape shape;
    std::vector<std::set<std::string>> names;  // one set per open object; empty name: an array
    std::vector<bool> checked;                 // whether the open container's names count
    int level = 0;
    std::string lastTopName;
    const auto open = [&](const bool object) {
        ++level;
        shape.depth = std::max(shape.depth, level);
        checked.push_back(object && (level == 1 || (level == 2 && lastTopName == "error" && checked.front())));
        names.emplace_back();
    };
    const nlohmann::json::parser_callback_t callback = [&](int, const nlohmann::json::parse_event_t event,
                                                            nlohmann::json& parsed) {
        switch (event) {
            case nlohmann::json::parse_event_t::object_start: open(true); break;
            case nlohmann::json::parse_event_t::array_start: open(false); break;
            case nlohmann::json::parse_event_t::object_end:
            case nlohmann::json::parse_event_t::array_end:
                --level;
                names.pop_back();
                checked.pop_back();
                break;
            case nlohmann::json::parse_event_t::key: {
                const std::string name = parsed.get<std::string>();
                if (level == 1) {
                    lastTopName = name;
                }
                if (checked.back() && !names.back().insert(name).second) {
                    shape.repeated = true;
                }
                break;
            }
            default: break;
        }
        return true;
    };
    static_cast<void>(nlohmann::json::parse(text, callback, false));
    return shape;
}

void CheckAnswer(const std::string_view text, const JsonRpcAnswers::OwnedResponse& answer, const std::int64_t id,
                 const bool strict) {
    Check(answer.id == id);
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Check(answer.result == RUVO_JSON_RPC_RESULT_ERROR && answer.error.has_value());
        return;
    }
    if (answer.result != RUVO_JSON_RPC_RESULT_ERROR) {
        const Shape shape = ShapeOf(text);
        Check(!shape.repeated && shape.depth <= 64);
        Check(!(parsed.contains("result") && parsed.contains("error")));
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
            if (error.contains("message")) {
                Check(error["message"].is_string() && answer.error->message &&
                      error["message"].get<std::string>() == *answer.error->message);
            }
            break;
        }
        default:
            Check(answer.result == RUVO_JSON_RPC_RESULT_ERROR && answer.error.has_value());
            break;
    }
}

// How many elements of an answer array carry this integer id (as nlohmann reads them).
int ElementsWithId(const nlohmann::json& parsed, const std::int64_t id) {
    int count = 0;
    for (const nlohmann::json& element : parsed) {
        if (element.is_object() && element.contains("id") && element["id"].is_number_integer() &&
            element["id"].get<std::int64_t>() == id) {
            ++count;
        }
    }
    return count;
}

void CheckStringRoundTrip(const std::string& text) {
    const std::string quoted = JsonText::Quote(text);
    if (!IsUtf8(text)) {
        // Ill-formed bytes are replaced: the literal is still JSON, and reads as UTF-8.
        const std::optional<std::string> replaced = JsonText::DecodeString(quoted);
        Check(JsonText::IsValue(quoted) && replaced.has_value() && IsUtf8(*replaced));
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
                if ((*batch)[i].result == RUVO_JSON_RPC_RESULT_OK) {
                    Check(ElementsWithId(parsed, calls[i]) == 1);
                }
            }
        }
        const JsonRpcAnswers::OwnedError fallback{-32000, "refused", std::nullopt, {}};
        const auto refused = JsonRpcAnswers::RefusedBatchAnswers(text, calls, strict, fallback);
        Check(refused.size() == calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            Check(refused[i].id == calls[i] && refused[i].result != RUVO_JSON_RPC_RESULT_OK && refused[i].error &&
                  !refused[i].data);
        }
    }
    CheckStringRoundTrip(std::string(text));
    return 0;
}
