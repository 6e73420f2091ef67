/*
 * Turns values held in std::any into console text, short type names and doubles by trying the held
 * type against a fixed list of types, one exact match at a time. Enums are not on that list:
 * StoreEnum puts them in a registry, and the naming and text functions look there when the
 * built-in types do not match. After that the type descriptors are tried, and last a general name.
 * Enums therefore have to be stored before their values are printed, or they show as a type name.
 */
#include "Vesk/VeskConsole/Console/Reflection/ValueTypes.hpp"

#include <cstdint>
#include <map>

#include "Runtime/Exceptions.hpp"
#include "Runtime/Format.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::VeskConsole {

namespace {

// The map is made on the first call, so code that stores enums during static initialization works
// in whatever order the files are initialized.
std::map<std::type_index, EnumTypeInfo>& Enums() {
    static std::map<std::type_index, EnumTypeInfo> enums;
    return enums;
}

const std::map<std::type_index, const char*>& BuiltInNames() {
    static const std::map<std::type_index, const char*> names{
        {typeid(bool), "Boolean"},     {typeid(float), "Single"},          {typeid(double), "Double"},
        {typeid(std::int32_t), "Int32"}, {typeid(std::uint32_t), "UInt32"}, {typeid(std::int64_t), "Int64"},
        {typeid(std::uint64_t), "UInt64"}, {typeid(std::int16_t), "Int16"}, {typeid(std::uint16_t), "UInt16"},
        {typeid(std::uint8_t), "Byte"}, {typeid(std::int8_t), "SByte"},    {typeid(char), "Char"},
        {typeid(std::string), "String"}, {typeid(std::vector<std::string>), "String[]"},
        {typeid(void), "Void"},
    };
    return names;
}

// The pointer form of any_cast answers null on a mismatch instead of throwing. It matches the
// exact type only: an int32 is not found as an int64.
template <typename T>
const T* As(const std::any& value) {
    return std::any_cast<T>(&value);
}

}  // namespace

// The pointer leads into a std::map node, so it stays valid while further enums are stored.
const EnumTypeInfo* ValueTypes::FindEnum(std::type_index type) {
    const auto entry = Enums().find(type);
    return entry == Enums().end() ? nullptr : &entry->second;
}

void ValueTypes::StoreEnum(std::type_index type, EnumTypeInfo info) {
    // The stable sort keeps members with equal numbers in the order given. ToText takes the first
    // match, so with A = 1 and B = 1 the value 1 prints as "A".
    std::stable_sort(info.members.begin(), info.members.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    // emplace leaves an existing entry alone: the first info stored for a type wins.
    Enums().emplace(type, std::move(info));
}

std::string ValueTypes::ShortName(std::type_index type) {
    if (const auto entry = BuiltInNames().find(type); entry != BuiltInNames().end()) {
        return entry->second;
    }
    if (const EnumTypeInfo* info = FindEnum(type)) {
        return info->shortName;
    }
    if (const TypeDescriptor* descriptor = ConsoleTypes::Find(type)) {
        const std::string& name = descriptor->Name();
        // Keeps what follows the last dot: "A.B.Name" gives "Name", and a name without a dot is
        // returned whole.
        const auto dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(dot + 1);
    }
    return "Object";
}

std::string ValueTypes::ToText(const std::any& value) {
    if (!value.has_value()) {
        return "null";
    }
    if (const auto* v = As<bool>(value)) return *v ? "True" : "False";
    if (const auto* v = As<float>(value)) return Runtime::ToString(*v);
    if (const auto* v = As<double>(value)) return Runtime::ToString(*v);
    if (const auto* v = As<std::int32_t>(value)) return std::to_string(*v);
    if (const auto* v = As<std::uint32_t>(value)) return std::to_string(*v);
    if (const auto* v = As<std::int64_t>(value)) return std::to_string(*v);
    if (const auto* v = As<std::uint64_t>(value)) return std::to_string(*v);
    if (const auto* v = As<std::int16_t>(value)) return std::to_string(*v);
    if (const auto* v = As<std::uint16_t>(value)) return std::to_string(*v);
    // The byte types are promoted to int here, so a uint8 of 65 prints "65" while a char of 65
    // prints "A".
    if (const auto* v = As<std::uint8_t>(value)) return std::to_string(*v);
    if (const auto* v = As<std::int8_t>(value)) return std::to_string(*v);
    if (const auto* v = As<char>(value)) return std::string(1, *v);
    if (const auto* v = As<std::string>(value)) return *v;
    if (const auto* v = As<const char*>(value)) return *v != nullptr ? std::string(*v) : std::string("null");
    if (As<std::vector<std::string>>(value) != nullptr) return "System.String[]";
    if (const EnumTypeInfo* info = FindEnum(value.type())) {
        const std::int64_t number = info->toNumber(value);
        for (const auto& [name, memberValue] : info->members) {
            if (memberValue == number) {
                return name;
            }
        }
        // A number that no member has, such as 3 when the members are 1 and 2, prints as digits.
        return std::to_string(number);
    }
    return ShortName(value.type());
}

double ValueTypes::ToDouble(const std::any& value) {
    if (const auto* v = As<bool>(value)) return *v ? 1.0 : 0.0;
    if (const auto* v = As<float>(value)) return *v;
    if (const auto* v = As<double>(value)) return *v;
    if (const auto* v = As<std::int32_t>(value)) return *v;
    if (const auto* v = As<std::uint32_t>(value)) return *v;
    // 64-bit integers beyond 2^53 may be rounded, as a double has no more exact digits.
    if (const auto* v = As<std::int64_t>(value)) return static_cast<double>(*v);
    if (const auto* v = As<std::uint64_t>(value)) return static_cast<double>(*v);
    if (const auto* v = As<std::int16_t>(value)) return *v;
    if (const auto* v = As<std::uint16_t>(value)) return *v;
    if (const auto* v = As<std::uint8_t>(value)) return *v;
    if (const auto* v = As<std::int8_t>(value)) return *v;
    // Reached by an empty value as well as by text, char and enum values; callers must expect the
    // throw.
    throw Runtime::InvalidCastException("Object must implement IConvertible.");
}

}  // namespace Vesk::VeskConsole
