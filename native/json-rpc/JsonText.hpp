#pragma once
// Just enough JSON for the JSON-RPC stand-in: find the members of an object and the
// elements of an array as raw text spans, and decode a string. The grammar is strict
// (nlohmann's: no "1." or "01", only known escapes, surrogates in pairs, valid UTF-8),
// nesting is capped at 64 levels (level 65 is refused), and every malformed input is a
// failure, never read past its end.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace JsonText {

// The raw text of each member, in order (keys decoded); none when the text is no object.
std::optional<std::vector<std::pair<std::string, std::string_view>>> Members(std::string_view object);
// The raw text of each element.
std::optional<std::vector<std::string_view>> Elements(std::string_view array);
// The decoded value of a JSON string ("\"a\\n\"" gives "a\n"), as UTF-8.
std::optional<std::string> DecodeString(std::string_view text);
// The whole text is one JSON value (surrounding white space allowed).
bool IsValue(std::string_view text);
std::string_view Trim(std::string_view text);
// A JSON string literal for the text; each byte of an ill-formed UTF-8 sequence becomes U+FFFD.
std::string Quote(std::string_view text);

}  // namespace JsonText
