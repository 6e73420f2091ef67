#pragma once
// Append-only builder of a flat JSON object: {"a": 1, "b": "x"}. Keys and text values
// are escaped like the compact writer's texts. ToString closes the builder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::Shared::Common::Json {

class JsonObjectBuilder {
public:
    JsonObjectBuilder();

    JsonObjectBuilder& Add(std::string_view key, std::int32_t value);
    JsonObjectBuilder& Add(std::string_view key, std::int64_t value);
    JsonObjectBuilder& Add(std::string_view key, std::string_view value);
    JsonObjectBuilder& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }

    // The first call writes "}" and closes the builder; later calls return the same text.
    const std::string& ToString();

    bool IsOpen() const noexcept { return !resultingString.has_value(); }

private:
    void BeginProperty(std::string_view key);

    std::string builder;
    std::int32_t childrenCount = 0;
    std::optional<std::string> resultingString;
};

}  // namespace Vesk::Shared::Common::Json
