#pragma once
// Just enough JSON for the JSON-RPC stand-in: find the members of an object and the
// elements of an array as raw text spans, and decode a string. Depth is capped and every
// malformed input is reported as a failure, never read past its end.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace JsonText {

// The raw text of each member, in order (keys decoded).
std::optional<std::vector<std::pair<std::string, std::string_view>>> Members(std::string_view object);
// The raw text of each element.
std::optional<std::vector<std::string_view>> Elements(std::string_view array);
// The decoded value of a JSON string ("\"a\\n\"" gives "a\n").
std::optional<std::string> DecodeString(std::string_view text);
// The whole text is one JSON value (surrounding white space allowed).
bool IsValue(std::string_view text);
std::string_view Trim(std::string_view text);
// A JSON string literal for the text.
std::string Quote(std::string_view text);

}  // namespace JsonText
