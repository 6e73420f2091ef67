#pragma once
// Finding console records on a described type, command names, and the colour texts of
// button tints.
#include <any>
#include <cstdint>
#include <typeindex>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/UI/Color.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"

namespace Vesk::VeskConsole {

class LogEntry;

// An 8-bit colour.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

class CMDHelper {
public:
    // Binds a copy of every record of class R (derived classes count) found on the type:
    //   1. methods the type declares (any access, instance or static), then inherited
    //      instance methods that are not private to their base; a method is skipped when a
    //      record already collected sits on a method of the same name;
    //   2. with includeBase, each base in turn up to the root adds its non-public methods,
    //      instance and static, by the same rule;
    //   3. fields: declared ones and inherited non-private instance ones;
    //   4. properties: likewise.
    // Each copy is bound to its member, the member's declaring type and the owner.
    template <typename R>
    static std::vector<std::shared_ptr<R>> FindMethodAttributes(const ObjectRef& owner, const TypeDescriptor& type,
                                                                bool includeBase = false) {
        std::vector<std::shared_ptr<R>> records;
        for (std::shared_ptr<ICMDAttribute>& record : FindRecords(
                 owner, type, includeBase, [](const ICMDAttribute& declared) {
                     return dynamic_cast<const R*>(&declared) != nullptr;
                 })) {
            records.push_back(std::dynamic_pointer_cast<R>(std::move(record)));
        }
        return records;
    }

    // The command records of the type, sorted by their method's name (ordinal, stable).
    static std::vector<std::shared_ptr<CMDCommand>> FindCommands(const ObjectRef& owner, const TypeDescriptor& type,
                                                                 bool includeBase = false);

    // The first record on the method whose class is exactly R, unbound; null when none.
    template <typename R>
    static std::shared_ptr<R> ExtractAttribute(const MethodInfo& method) {
        for (const std::shared_ptr<const ICMDAttribute>& declared : method.attributes) {
            if (typeid(*declared) == typeid(R)) {
                return std::dynamic_pointer_cast<R>(declared->Clone());
            }
        }
        return nullptr;
    }

    // The bound method's name without surrounding white space ("" when unbound).
    static std::string GetCommandName(const CMDCommand& command);

    // Tint text "r/g/b/a" (invariant floats). Absent: white and false. Not four parts:
    // transparent black and false. A part that is not a number throws FormatException.
    static bool TryParseColor(const std::optional<std::string>& text, Engine::UI::Color& color);
    // As TryParseColor on a present text, without the answer.
    static Engine::UI::Color ParseColor(const std::string& text);
    // "{0}/{1}/{2}/{3}" of red, green, blue and alpha.
    static std::string ColorToString(const Engine::UI::Color& color);
    // Six upper-case hexadecimal digits; alpha is dropped.
    static std::string ColorToHex(const Color32& color);
    // Each channel clamped to 0..1, times 255, rounded half to even.
    static std::string ColorToHex(const Engine::UI::Color& color);
    // The first three pairs of hexadecimal digits, each divided by 255; alpha 1.
    static Engine::UI::Color HexToColor(const std::string& text);

    static std::string Trim(const std::string& text);
    // Escapes & < > " ' for HTML text and attribute values.
    static std::string HtmlEscape(const std::string& text);

    // The remote page's markup of a log entry: the coloured, time-stamped text; for an
    // error or exception "<br>" and the stack trace with its line breaks as "<br>"; then "<br>".
    static std::string GetHTMLToSendToWebConsole(const LogEntry& entry);

    // The line with its last word (split at spaces) replaced by the option.
    static std::string CompleteCommand(const std::string& command, const std::string& option);

    // --- Argument conversion ---
    using TextConverter = std::function<std::any(const std::string&)>;

    // The text converter of a type: bool, float, double, the integer widths, text and
    // described enumerations; none for anything else. Integers read decimal with an
    // optional sign, or hexadecimal after "0x" or "#"; booleans and enumeration names
    // ignore case. A text that does not convert throws FormatException (OverflowException
    // when out of range).
    static std::optional<TextConverter> InternalGetConverter(std::type_index type);

    // Arguments for the method from the words of a command line:
    //   - a method taking one text array gets every word as that one argument;
    //   - more words than parameters: CMDNumberOfParameterExceptionException;
    //   - each word converted by its parameter type's converter (none:
    //     CMDTypeConverterNotFoundException; a failed conversion:
    //     CMDParameterParsingException); a parameter with no word takes its default, or
    //     without one fails with CMDNumberOfParameterExceptionException.
    static std::vector<std::any> CastParameters(const std::string& commandLine, const MethodInfo& method,
                                                const std::vector<std::string>& parameters);

    // A remote page's value as the member's type: booleans as true/false (ignoring case);
    // float and double from text with every "," read as "."; integers converted (a
    // number rounds half to even); any other type unchanged.
    static std::any ConvertValueToType(std::type_index type, const std::any& value);

    // Null arguments: the method takes none. Otherwise equal counts and matching types.
    static bool CompareParameters(const MethodInfo& method, const std::vector<std::any>* arguments);

private:
    using RecordFilter = std::function<bool(const ICMDAttribute&)>;
    static std::vector<std::shared_ptr<ICMDAttribute>> FindRecords(const ObjectRef& owner, const TypeDescriptor& type,
                                                                   bool includeBase, const RecordFilter& filter);
};

}  // namespace Vesk::VeskConsole
