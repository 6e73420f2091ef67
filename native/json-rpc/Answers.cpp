#include "Answers.hpp"

#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "JsonText.hpp"

namespace JsonRpcAnswers {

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
    const nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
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

struct Parts {
    std::optional<std::string_view> version;
    std::optional<std::string_view> id;
    std::optional<std::string_view> result;
    std::optional<std::string_view> error;
};

std::optional<Parts> PartsOf(const std::string_view text) {
    const auto members = JsonText::Members(text);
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

// The error member's record; none when it is no object or its code is no int32.
std::optional<OwnedError> ErrorOf(const std::string_view error) {
    const auto fields = JsonText::Members(error);
    if (!fields) {
        return std::nullopt;
    }
    OwnedError owned;
    bool hasCode = false;
    for (const auto& [key, value] : *fields) {
        if (key == "code") {
            const std::optional<std::int64_t> code = IntegerOf(value);
            if (!code || *code < std::numeric_limits<std::int32_t>::min() ||
                *code > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            owned.code = static_cast<std::int32_t>(*code);
            hasCode = true;
        } else if (key == "message") {
            owned.message = JsonText::DecodeString(value);
        } else if (key == "data") {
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
        return Failure(id, ParseError, "Parse error");
    }
    if (strict && (!parts->version || JsonText::DecodeString(*parts->version) != std::optional<std::string>("2.0"))) {
        return Failure(id, ParseError, "Invalid answer: no \"jsonrpc\":\"2.0\"");
    }
    if (!parts->result && !parts->error) {
        return Failure(id, ParseError, "Invalid answer: neither result nor error");
    }
    const bool nullIdBesideError = parts->error && (!parts->id || JsonText::Trim(*parts->id) == "null");
    if (!nullIdBesideError && (!parts->id || IntegerOf(*parts->id) != std::optional<std::int64_t>(id))) {
        return Failure(id, ParseError, "Invalid answer: its id is not the call's");
    }
    OwnedResponse response;
    response.id = id;
    if (parts->error) {
        std::optional<OwnedError> error = ErrorOf(*parts->error);
        if (!error) {
            return Failure(id, ParseError, "Invalid answer: the error has no int32 code");
        }
        response.result = RUVO_JSON_RPC_RESULT_RPC_ERROR;
        response.error = std::move(error);
        return response;
    }
    response.result = RUVO_JSON_RPC_RESULT_OK;
    response.data = std::string(*parts->result);
    return response;
}

std::optional<std::vector<OwnedResponse>> ReadBatchAnswers(const std::string_view text,
                                                           const std::vector<std::int64_t>& callIds, const bool strict) {
    const auto elements = JsonText::Elements(text);
    if (!elements) {
        return std::nullopt;
    }
    std::map<std::int64_t, std::string_view> byId;
    for (const std::string_view element : *elements) {
        const std::optional<Parts> parts = PartsOf(element);
        if (parts && parts->id) {
            if (const std::optional<std::int64_t> id = IntegerOf(*parts->id)) {
                byId.emplace(*id, element);
            }
        }
    }
    std::vector<OwnedResponse> answers;
    answers.reserve(callIds.size());
    for (const std::int64_t id : callIds) {
        const auto found = byId.find(id);
        answers.push_back(found != byId.end() ? ReadAnswer(found->second, id, strict)
                                              : Failure(id, OtherError, "No answer"));
    }
    return answers;
}

}  // namespace JsonRpcAnswers
