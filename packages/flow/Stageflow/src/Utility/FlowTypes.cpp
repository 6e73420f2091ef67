/*
 * Keeps the process-wide table of value types a flow can name, with JSON conversion for each
 * built-in. Lookups go by name or by C++ type and return a pointer into the table, or null when
 * nothing matches. The table fills itself with the built-ins on first use, and Register adds to it
 * later.
 */
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>

namespace Vesk::Stageflow {

namespace {

struct Table {
    // A deque keeps every entry at its address, so FlowType pointers stay valid.
    std::deque<FlowTypeInfo> entries;
    std::map<std::string, FlowType, std::less<>> byName;
    std::unordered_map<std::type_index, FlowType> byType;
    std::size_t builtInCount = 0;
};

// Both indexes are overwritten separately. Registering a second name for an existing type keeps
// the old name findable, but a lookup by type then returns the newer entry.
FlowType Add(Table& table, FlowTypeInfo info) {
    table.entries.push_back(std::move(info));
    FlowType added = &table.entries.back();
    table.byName[added->name] = added;
    table.byType[added->type] = added;
    return added;
}

template <typename T>
void AddBuiltIn(Table& table, const char* name) {
    FlowTypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.fromJson = [](std::string_view json) -> std::any { return Json::JsonSerializer::Deserialize<T>(json); };
    info.toJson = [](const std::any& value) -> std::string {
        // The any_cast throws std::bad_any_cast unless the value holds exactly T.
        return Json::JsonSerializer::Serialize(std::any_cast<const T&>(value), false);
    };
    Add(table, std::move(info));
}

Table MakeTable() {
    Table table;
    AddBuiltIn<std::int16_t>(table, "int16");
    AddBuiltIn<std::uint16_t>(table, "uint16");
    AddBuiltIn<std::int32_t>(table, "int32");
    AddBuiltIn<std::uint32_t>(table, "uint32");
    AddBuiltIn<std::int64_t>(table, "int64");
    AddBuiltIn<std::uint64_t>(table, "uint64");
    AddBuiltIn<float>(table, "float");
    AddBuiltIn<double>(table, "double");
    AddBuiltIn<bool>(table, "bool");
    AddBuiltIn<char>(table, "char");
    AddBuiltIn<std::string>(table, "string");
    table.builtInCount = table.entries.size();
    return table;
}

Table& TheTable() {
    // Building on first call makes the table usable from static initialisers in other files.
    static Table table = MakeTable();
    return table;
}

}  // namespace

FlowType FlowTypes::Find(const std::string_view name) {
    const Table& table = TheTable();
    // The std::less<> comparator lets the map search with a string_view without building a string.
    const auto found = table.byName.find(name);
    return found == table.byName.end() ? nullptr : found->second;
}

FlowType FlowTypes::Find(const std::type_index type) {
    const Table& table = TheTable();
    const auto found = table.byType.find(type);
    return found == table.byType.end() ? nullptr : found->second;
}

FlowType FlowTypes::OfValue(const std::any& value) {
    return value.has_value() ? Find(std::type_index(value.type())) : nullptr;
}

FlowType FlowTypes::Register(FlowTypeInfo info) {
    Table& table = TheTable();
    // Re-registering a name replaces it; the old entry stays allocated for old pointers.
    return Add(table, std::move(info));
}

void FlowTypes::ResetForTests() {
    Table& table = TheTable();
    // This frees the old entries, so FlowType pointers obtained earlier dangle and must be looked
    // up again.
    table = MakeTable();
}

std::string_view FlowTypes::Trim(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative char values, which non-ASCII
    // bytes can be.
    const auto isSpace = [](const char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool FlowTypes::EqualsIgnoreCase(const std::string_view a, const std::string_view b) {
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const char x, const char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace Vesk::Stageflow
