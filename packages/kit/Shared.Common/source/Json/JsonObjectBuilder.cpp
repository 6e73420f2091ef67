/*
 * Builds the text of a JSON object piece by piece in one string: the constructor writes the
 * opening brace, each Add writes a separator, key and value, and ToString closes the object and
 * keeps the result. Once it is closed, Add throws.
 */
#include "Vesk/Shared/Common/Json/JsonObjectBuilder.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/Json/JsonWriter.hpp"

namespace Vesk::Shared::Common::Json {

JsonObjectBuilder::JsonObjectBuilder() : builder("{") {}

void JsonObjectBuilder::BeginProperty(std::string_view key) {
    if (!IsOpen()) {
        throw Runtime::InvalidOperationException(
            "Builder cannot be used anymore because calling ToString() closes it for future writing");
    }
    // The comma goes before every property but the first, so no trailing comma has to be removed
    // at the end.
    if (childrenCount > 0) {
        builder += ", ";
    }
    ++childrenCount;
    Vesk::Json::JsonWriter::WriteString(builder, key);
    builder += ": ";
}

JsonObjectBuilder& JsonObjectBuilder::Add(std::string_view key, std::int32_t value) {
    BeginProperty(key);
    builder += std::to_string(value);
    return *this;
}

JsonObjectBuilder& JsonObjectBuilder::Add(std::string_view key, std::int64_t value) {
    BeginProperty(key);
    builder += std::to_string(value);
    return *this;
}

JsonObjectBuilder& JsonObjectBuilder::Add(std::string_view key, std::string_view value) {
    BeginProperty(key);
    Vesk::Json::JsonWriter::WriteString(builder, value);
    return *this;
}

const std::string& JsonObjectBuilder::ToString() {
    if (IsOpen()) {
        builder += '}';
        resultingString = std::move(builder);
        // A moved-from string has unspecified content, hence the explicit clear.
        builder.clear();
    }
    return *resultingString;
}

}  // namespace Vesk::Shared::Common::Json
