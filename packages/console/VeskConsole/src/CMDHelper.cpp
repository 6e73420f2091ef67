/*
 * Gathers the attribute records declared on a type's members and binds copies of them to an owner
 * object, and holds the text and colour conversions used around the console. FindRecords walks
 * methods, then fields, then properties, passing them to a RecordCollector that filters, clones
 * and binds; FindCommands sorts the result by method name and attaches completion handlers.
 * Colours travel either as four slash-separated floats or as six hex digits, and the hex form
 * carries no alpha.
 */
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "Runtime/Format.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/AutoCompleteHandler.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"

namespace Vesk::VeskConsole {

namespace {

// The widget writer's defaults: a caption or label absent from the declaration is the
// member's name.
void FillDefaultCaption(ICMDAttribute& record, const std::string& memberName) {
    // Tests for an unset optional, so a caption given explicitly is kept as it is.
    if (auto* const button = dynamic_cast<CMDButton*>(&record); button != nullptr && !button->text) {
        button->text = memberName;
    }
    if (auto* const widget = dynamic_cast<CMDValueWidget*>(&record); widget != nullptr && !widget->label) {
        widget->label = memberName;
    }
}

// Accumulates bound records for one search. It refers to the caller's filter without copying it,
// so the filter must outlive the collector, and records keep pointers to the member descriptions,
// which must outlive the records.
class RecordCollector {
public:
    RecordCollector(const ObjectRef& owner, const std::function<bool(const ICMDAttribute&)>& filter)
        : owner_(owner), filter_(filter) {}

    // Applies the name rule: a method whose name already carries a collected record is skipped.
    void AddMethod(const MethodInfo& method) {
        // Checked once per method, before its attributes are read, so a method with two matching
        // attributes yields both records. A name is reserved only when a record is collected: an
        // override without matching attributes still lets the base method of that name contribute,
        // while a second overload of a collected name is skipped.
        if (namesWithRecords_.contains(method.name)) {
            return;
        }
        for (const std::shared_ptr<const ICMDAttribute>& declared : method.attributes) {
            if (!filter_(*declared)) {
                continue;
            }
            std::shared_ptr<ICMDAttribute> record = Bind(*declared, method);
            record->SetMethodInfo(&method);
            namesWithRecords_.insert(method.name);
            records_.push_back(std::move(record));
        }
    }

    // Fields have no name rule, so a base field that shares its name with a derived one adds its
    // own records as well. Properties work the same way.
    void AddField(const FieldInfo& field) {
        for (const std::shared_ptr<const ICMDAttribute>& declared : field.attributes) {
            if (filter_(*declared)) {
                std::shared_ptr<ICMDAttribute> record = Bind(*declared, field);
                record->SetFieldInfo(&field);
                records_.push_back(std::move(record));
            }
        }
    }

    void AddProperty(const PropertyInfo& property) {
        for (const std::shared_ptr<const ICMDAttribute>& declared : property.attributes) {
            if (filter_(*declared)) {
                std::shared_ptr<ICMDAttribute> record = Bind(*declared, property);
                record->SetPropertyInfo(&property);
                records_.push_back(std::move(record));
            }
        }
    }

    // Moves the records out, so call it once, after the last Add call.
    std::vector<std::shared_ptr<ICMDAttribute>> Take() { return std::move(records_); }

private:
    std::shared_ptr<ICMDAttribute> Bind(const ICMDAttribute& declared, const MemberInfo& member) const {
        // Works on a clone because the declared attribute is shared by all owners of the type;
        // binding it directly would let one object's search overwrite the owner set by another.
        std::shared_ptr<ICMDAttribute> record = declared.Clone();
        // The container is the type that declares the member, which for an inherited member is the
        // base and not the type being searched.
        record->SetContainerClass(member.declaringType);
        record->SetObjectInstance(owner_);
        FillDefaultCaption(*record, member.name);
        return record;
    }

    ObjectRef owner_;
    const std::function<bool(const ICMDAttribute&)>& filter_;
    std::set<std::string> namesWithRecords_;
    std::vector<std::shared_ptr<ICMDAttribute>> records_;
};

bool IsInheritedInstanceMember(const MemberInfo& member) {
    return !member.isStatic && member.access != MemberAccess::Private;
}

float ParseInvariantFloat(std::string text) {
    const std::string trimmed = CMDHelper::Trim(text);
    const char* begin = trimmed.data();
    const char* const end = trimmed.data() + trimmed.size();
    // std::from_chars ignores the locale but rejects surrounding whitespace and a leading plus
    // sign, so both are removed first: " +0.5 " parses as 0.5.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Requires the whole text to be used up, so "1.5x" fails because parsing stops at the x. A
    // value out of float range is reported with the same exception.
    if (trimmed.empty() || error != std::errc() || stop != end) {
        throw Runtime::FormatException("Input string was not in a correct format.");
    }
    return value;
}

std::uint8_t ToByte(const float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    // Rounds to the nearest value instead of truncating: 0.25 gives 63.75 and becomes 64. The
    // clamp above keeps the product within 0 to 255, where the cast is well defined.
    return static_cast<std::uint8_t>(std::nearbyint(clamped * 255.0f));
}

int HexDigit(const char digit) {
    const int value = Runtime::HexDigitValue(digit);
    if (value < 0) {
        throw Runtime::FormatException("Could not find any recognizable digits.");
    }
    return value;
}

}  // namespace

std::vector<std::shared_ptr<ICMDAttribute>> CMDHelper::FindRecords(const ObjectRef& owner, const TypeDescriptor& type,
                                                                   bool includeBase, const RecordFilter& filter) {
    RecordCollector collector(owner, filter);
    // The type's own methods go first, then bases from nearest to furthest, so under the name rule
    // the most derived method with a record wins.
    for (const auto& method : type.DeclaredMethods()) {
        collector.AddMethod(*method);
    }
    for (const TypeDescriptor* base = type.BaseType(); base != nullptr; base = base->BaseType()) {
        for (const auto& method : base->DeclaredMethods()) {
            if (IsInheritedInstanceMember(*method)) {
                collector.AddMethod(*method);
            }
        }
    }
    // Adds private and static non-public base methods, which the pass above leaves out. Protected
    // instance methods come round again here, and the name rule keeps their records from being
    // doubled. Public static methods of a base are not collected by either pass.
    if (includeBase) {
        for (const TypeDescriptor* base = type.BaseType(); base != nullptr; base = base->BaseType()) {
            for (const auto& method : base->DeclaredMethods()) {
                if (method->access != MemberAccess::Public) {
                    collector.AddMethod(*method);
                }
            }
        }
    }
    for (const auto& field : type.DeclaredFields()) {
        collector.AddField(*field);
    }
    for (const TypeDescriptor* base = type.BaseType(); base != nullptr; base = base->BaseType()) {
        for (const auto& field : base->DeclaredFields()) {
            if (IsInheritedInstanceMember(*field)) {
                collector.AddField(*field);
            }
        }
    }
    for (const auto& property : type.DeclaredProperties()) {
        collector.AddProperty(*property);
    }
    for (const TypeDescriptor* base = type.BaseType(); base != nullptr; base = base->BaseType()) {
        for (const auto& property : base->DeclaredProperties()) {
            if (IsInheritedInstanceMember(*property)) {
                collector.AddProperty(*property);
            }
        }
    }
    return collector.Take();
}

std::vector<std::shared_ptr<CMDCommand>> CMDHelper::FindCommands(const ObjectRef& owner, const TypeDescriptor& type,
                                                                 bool includeBase) {
    std::vector<std::shared_ptr<CMDCommand>> commands = FindMethodAttributes<CMDCommand>(owner, type, includeBase);
    const auto methodName = [](const std::shared_ptr<CMDCommand>& command) -> std::string {
        const MethodInfo* const method = command->GetMethodInfo();
        return method != nullptr ? method->name : std::string();
    };
    // A stable sort keeps several records of one method in declaration order. Names are compared
    // byte by byte, so uppercase letters sort before lowercase ones.
    std::stable_sort(commands.begin(), commands.end(),
                     [&methodName](const auto& a, const auto& b) { return methodName(a) < methodName(b); });
    for (const std::shared_ptr<CMDCommand>& command : commands) {
        // Handlers are built from records that FindRecords has already bound, so the method
        // information is available to them.
        command->autoCompleteHandler = std::make_shared<const AutoCompleteHandler>(*command);
    }
    return commands;
}

std::string CMDHelper::GetCommandName(const CMDCommand& command) {
    const MethodInfo* const method = command.GetMethodInfo();
    return method != nullptr ? Trim(method->name) : std::string();
}

std::string CMDHelper::CompleteCommand(const std::string& command, const std::string& option) {
    std::vector<std::string> words = Runtime::Split(command, ' ');
    // Replaces the word being typed: "AppSpeedSet 0" with option "0.5" becomes "AppSpeedSet 0.5".
    // back() relies on Split returning at least one piece.
    words.back() = option;
    return Runtime::Join(" ", words);
}

std::string CMDHelper::HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A single pass over the input, so the ampersand that starts an inserted entity is not escaped
    // again.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string CMDHelper::Trim(const std::string& text) {
    return std::string(Runtime::Trim(text, " \t\n\r\f\v"));
}

// Sets color even when it returns false: white for absent text, clear for text without exactly
// four parts. "1/0.5/0/1" gives red 1, green 0.5, blue 0 and alpha 1. A part that isn't a number
// throws FormatException instead, leaving color unchanged.
bool CMDHelper::TryParseColor(const std::optional<std::string>& text, Engine::UI::Color& color) {
    if (!text) {
        color = Engine::UI::Color::White();
        return false;
    }
    const std::vector<std::string> parts = Runtime::Split(*text, '/');
    if (parts.size() != 4) {
        color = Engine::UI::Color::Clear();
        return false;
    }
    color = Engine::UI::Color(ParseInvariantFloat(parts[0]), ParseInvariantFloat(parts[1]),
                              ParseInvariantFloat(parts[2]), ParseInvariantFloat(parts[3]));
    return true;
}

Engine::UI::Color CMDHelper::ParseColor(const std::string& text) {
    Engine::UI::Color color;
    // The result is dropped on purpose of the signature: text with the wrong number of parts comes
    // back as the clear colour.
    TryParseColor(text, color);
    return color;
}

std::string CMDHelper::ColorToString(const Engine::UI::Color& color) {
    return Runtime::Format("{0}/{1}/{2}/{3}", color.r, color.g, color.b, color.a);
}

std::string CMDHelper::ColorToHex(const Color32& color) {
    constexpr const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t channel : {color.r, color.g, color.b}) {
        // High four bits first, then the low four: 128 is 8 and 0, giving "80". With the rounding
        // in ToByte, the colour 1, 0.5, 0 becomes "FF8000".
        hex.push_back(digits[channel >> 4]);
        hex.push_back(digits[channel & 0x0F]);
    }
    return hex;
}

std::string CMDHelper::ColorToHex(const Engine::UI::Color& color) {
    return ColorToHex(Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

// Reads the first six characters as three digit pairs, ignores whatever follows and sets alpha to
// 1. "80" is 128, and 128 / 255 is about 0.502, so a channel of 0.5 doesn't survive a round trip
// through hex exactly.
Engine::UI::Color CMDHelper::HexToColor(const std::string& text) {
    // Must come before the loop, which indexes up to text[5].
    if (text.size() < 6) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index and length must refer to a location within the string. (Parameter 'length')", "length");
    }
    float channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int value = HexDigit(text[static_cast<std::size_t>(2 * i)]) * 16 +
                          HexDigit(text[static_cast<std::size_t>(2 * i + 1)]);
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Engine::UI::Color(channels[0], channels[1], channels[2], 1.0f);
}

}  // namespace Vesk::VeskConsole
