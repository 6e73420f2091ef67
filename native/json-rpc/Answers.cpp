/*
 * Turns the text of a JSON-RPC answer, single or batch, into owned responses whose Finish builds C
 * records pointing into them. Text is first split into member views, then checked for shape,
 * version and id, and only then copied into an OwnedResponse, so the input text must stay alive
 * until the reading function returns. Batch reading first sorts array elements by the ids they
 * claim and hands an element to the single-answer reader only when its claim is the sole one. Bad
 * input is reported through return values: a Failure response, or an empty optional where the
 * caller has to choose the outcome.
 */
#include "Answers.hpp"

#include <limits>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "JsonText.hpp"

namespace JsonRpcAnswers {

// Refreshes the embedded record from the owned strings and returns its address. Call it once the
// object has reached its final place: a later move or string change can leave the pointers stale,
// as short strings live inside the object itself. An absent string becomes null, while an empty
// one stays a pointer to "".
const Marshaling_C_API_JsonRpcError* OwnedError::Finish() {
    record.code = code;
    record.message = message ? message->c_str() : nullptr;
    record.data = data ? data->c_str() : nullptr;
    return &record;
}

Marshaling_C_API_JsonRpcResponse OwnedResponse::Finish() {
    Marshaling_C_API_JsonRpcResponse record{};
    record.id = id;
    record.result = result;
    record.data = data ? data->c_str() : nullptr;
    // The error's record lives inside this response's optional, so it shares the lifetime of the
    // response. The cast only fits the C field's non-const pointer type.
    record.error = error ? const_cast<Marshaling_C_API_JsonRpcError*>(error->Finish()) : nullptr;
    return record;
}

OwnedResponse Failure(const std::int64_t id, const std::int32_t code, std::string message) {
    OwnedResponse response;
    response.id = id;
    response.result = RUVO_JSON_RPC_RESULT_ERROR;
    response.error = OwnedError{code, std::move(message), std::nullopt, {}};
    return response;
}

std::optional<std::int64_t> IntegerOf(const std::string_view value) {
    // With exceptions turned off, malformed text yields a discarded value that fails both number
    // tests below and ends as none.
    const nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
    // Tested before the signed case because the library counts unsigned numbers as integers too.
    // 9223372036854775808 parses as unsigned and is refused here; read as int64 it would turn
    // negative.
    if (parsed.is_number_unsigned()) {
        const auto number = parsed.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (parsed.is_number_integer()) {
        return parsed.get<std::int64_t>();
    }
    return std::nullopt;
}

namespace {

// Views of the raw member values, not copies. An empty optional means the member is absent; a
// member written as null is present and holds the text null.
struct Parts {
    std::optional<std::string_view> version;
    std::optional<std::string_view> id;
    std::optional<std::string_view> result;
    std::optional<std::string_view> error;
};

using MemberList = std::vector<std::pair<std::string, std::string_view>>;

// The object's members; none when the text is no object or a name repeats, since a reader
// that kept the first or the last of two would take what the other one denies.
std::optional<MemberList> UniqueMembers(const std::string_view text) {
    auto members = JsonText::Members(text);
    if (!members) {
        return std::nullopt;
    }
    // Holds views of the names in `members`, so that list must not change while the set is in use.
    std::set<std::string_view> names;
    for (const auto& member : *members) {
        if (!names.insert(member.first).second) {
            return std::nullopt;
        }
    }
    return members;
}

// Names other than these four are ignored, but they still count in the check for repeated names.
std::optional<Parts> PartsOf(const std::string_view text) {
    const auto members = UniqueMembers(text);
    if (!members) {
        return std::nullopt;
    }
    Parts parts;
    for (const auto& [key, value] : *members) {
        if (key == "jsonrpc") {
            parts.version = value;
        } else if (key == "id") {
            parts.id = value;
        } else if (key == "result") {
            parts.result = value;
        } else if (key == "error") {
            parts.error = value;
        }
    }
    return parts;
}

// The error member's record; none when it is no object, a name repeats, its code is no
// int32 or its message no string.
std::optional<OwnedError> ErrorOf(const std::string_view error) {
    const auto fields = UniqueMembers(error);
    if (!fields) {
        return std::nullopt;
    }
    OwnedError owned;
    // Tracked apart from the value, since 0 is both the field's default and a code the server may
    // send.
    bool hasCode = false;
    for (const auto& [key, value] : *fields) {
        if (key == "code") {
            const std::optional<std::int64_t> code = IntegerOf(value);
            // Checked before the narrowing cast: 2147483648 fits int64 but not int32, so the whole
            // error is refused rather than its code wrapped.
            if (!code || *code < std::numeric_limits<std::int32_t>::min() ||
                *code > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            owned.code = static_cast<std::int32_t>(*code);
            hasCode = true;
        } else if (key == "message") {
            // Only a present message has to be a string. Without the member, the error is accepted
            // and its record carries a null message.
            owned.message = JsonText::DecodeString(value);
            if (!owned.message) {
                return std::nullopt;
            }
        } else if (key == "data") {
            // Kept as JSON text, so a string value retains its quotes and escapes.
            owned.data = std::string(value);
        }
    }
    if (!hasCode) {
        return std::nullopt;
    }
    return owned;
}

}  // namespace

OwnedResponse ReadAnswer(const std::string_view text, const std::int64_t id, const bool strict) {
    const std::optional<Parts> parts = PartsOf(text);
    if (!parts) {
        return Failure(id, ParseError, "Parse error");  // also an object with a repeated member
    }
    if (strict && (!parts->version || JsonText::DecodeString(*parts->version) != std::optional<std::string>("2.0"))) {
        return Failure(id, ParseError, "Invalid answer: no \"jsonrpc\":\"2.0\"");
    }
    // Presence decides here, not the value: "result":null counts as a result, and "error":null
    // beside a result counts as both.
    if (!parts->result && !parts->error) {
        return Failure(id, ParseError, "Invalid answer: neither result nor error");
    }
    if (parts->result && parts->error) {
        return Failure(id, ParseError, "Invalid answer: both result and error");
    }
    // A missing id is treated like a null one when an error is present.
    const bool nullIdBesideError = parts->error && (!parts->id || JsonText::Trim(*parts->id) == "null");
    // The id must be an integer equal to the call's: for call 7, the string "7" or 7.0 does not
    // match.
    if (!nullIdBesideError && (!parts->id || IntegerOf(*parts->id) != std::optional<std::int64_t>(id))) {
        return Failure(id, ParseError, "Invalid answer: its id is not the call's");
    }
    OwnedResponse response;
    response.id = id;
    if (parts->error) {
        std::optional<OwnedError> error = ErrorOf(*parts->error);
        if (!error) {
            return Failure(id, ParseError, "Invalid answer: the error has no int32 code or no string message");
        }
        response.result = RUVO_JSON_RPC_RESULT_RPC_ERROR;
        response.error = std::move(error);
        return response;
    }
    response.result = RUVO_JSON_RPC_RESULT_OK;
    // Raw text again: a null result becomes the four characters null, not an absent `data`.
    response.data = std::string(*parts->result);
    return response;
}

std::optional<std::vector<OwnedResponse>> ReadBatchAnswers(const std::string_view text,
                                                           const std::vector<std::int64_t>& callIds, const bool strict) {
    const auto elements = JsonText::Elements(text);
    if (!elements) {
        return std::nullopt;
    }
    // Every "id" member of every element claims its id, even in an element that will be
    // refused: two claims on one id leave no answer to trust for that call.
    std::map<std::int64_t, std::vector<std::string_view>> claims;
    for (const std::string_view element : *elements) {
        const auto members = JsonText::Members(element);
        if (!members) {
            continue;
        }
        // Counts an element once per id even if it repeats that id, so it does not look like two
        // answers; ReadAnswer then refuses it for the repeated name.
        std::set<std::int64_t> claimed;
        for (const auto& [key, value] : *members) {
            if (key == "id") {
                if (const std::optional<std::int64_t> id = IntegerOf(value); id && claimed.insert(*id).second) {
                    claims[*id].push_back(element);
                }
            }
        }
    }
    std::vector<OwnedResponse> answers;
    answers.reserve(callIds.size());
    // Driven by the calls, so elements with unknown ids are dropped. For calls 1, 2, 3 and
    // elements with ids 2, 1, 2: call 1 is read, call 2 is answered twice, call 3 has no answer.
    for (const std::int64_t id : callIds) {
        const auto found = claims.find(id);
        if (found == claims.end()) {
            answers.push_back(Failure(id, OtherError, "No answer"));
        } else if (found->second.size() > 1) {
            answers.push_back(Failure(id, ParseError, "Invalid answer: its id is answered twice"));
        } else {
            answers.push_back(ReadAnswer(found->second.front(), id, strict));
        }
    }
    return answers;
}

std::vector<OwnedResponse> RefusedBatchAnswers(const std::string_view text, const std::vector<std::int64_t>& callIds,
                                               const bool strict, const OwnedError& error) {
    // Holds one response per call in the same order, which lets the loop below pair them by index.
    const std::optional<std::vector<OwnedResponse>> elements = ReadBatchAnswers(text, callIds, strict);
    std::vector<OwnedResponse> answers;
    answers.reserve(callIds.size());
    for (std::size_t i = 0; i < callIds.size(); ++i) {
        const std::int64_t id = callIds[i];
        OwnedResponse answer = elements ? std::move((*elements)[i]) : ReadAnswer(text, id, strict);
        // Even a good result is replaced, because the batch as a whole was refused. When the body
        // is one error object, a null id gives that error to every call, while id 7 gives it to
        // call 7 alone.
        if (answer.result != RUVO_JSON_RPC_RESULT_RPC_ERROR) {
            answer = Failure(id, error.code, error.message.value_or(""));
        }
        answers.push_back(std::move(answer));
    }
    return answers;
}

}  // namespace JsonRpcAnswers
