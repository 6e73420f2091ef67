#pragma once
// The kit's JSON entry points: compact text of a value, optionally indented, and
// reading text back into a type.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Vesk/Json/JsonReader.hpp"
#include "Vesk/Json/JsonWriter.hpp"

namespace Vesk::Json {

class JsonSerializer {
public:
    // The compact text of item; with format, passed through Indent.
    template <typename T>
    static std::string Serialize(const T& item, bool format = false) {
        std::string compact;
        JsonWriter::Write(compact, item);
        return format ? Indent(compact) : compact;
    }

    // A new T read from the text.
    // Text nested deeper than Runtime::kMaxJsonDepth, or holding a number too large for
    // any JSON number (1e400), is a FormatException.
    template <typename T>
    static T Deserialize(std::string_view json) {
        T value{};
        JsonReader::Read(ParseChecked(json), value);
        return value;
    }

    // The text as a JSON value: nlohmann's parse, which also reads back the bare words the
    // writer gives for non-finite numbers (NaN, Infinity and -Infinity, outside strings).
    // A NUL byte anywhere, nesting deeper than Runtime::kMaxJsonDepth, or a number too
    // large for any JSON number is a FormatException; other parse errors pass unchanged.
    // The only way in: there is no unchecked form.
    static nlohmann::json ParseChecked(std::string_view json);

    // Indents compact JSON: a line break and four spaces per level after "{", "[" and
    // ",", a space after ":", and closing brackets on their own lines; text inside
    // strings is copied as it is.
    static std::string Indent(std::string_view compact);
};

}  // namespace Vesk::Json
