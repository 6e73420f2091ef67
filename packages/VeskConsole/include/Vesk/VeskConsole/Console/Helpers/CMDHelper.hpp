#pragma once
// Finding console records on a described type, command names, and the colour texts of
// button tints.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/UI/Color.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"

namespace Vesk::VeskConsole {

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

private:
    using RecordFilter = std::function<bool(const ICMDAttribute&)>;
    static std::vector<std::shared_ptr<ICMDAttribute>> FindRecords(const ObjectRef& owner, const TypeDescriptor& type,
                                                                   bool includeBase, const RecordFilter& filter);
};

}  // namespace Vesk::VeskConsole
