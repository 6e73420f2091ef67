/*
 * Readers that turn JSON into a typed value are kept in one process-wide map, keyed by type name.
 * AddGetObjectFunction fills it and DeserializeObject looks the name up, with letter case
 * significant, and runs the reader found.
 */
#include "Vesk/Stageflow/CodeGeneration/SerializationProvider.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::Stageflow {

// A function-local static is built on first use, so static initializers in other source files can
// add readers in any order.
std::map<std::string, SerializationProvider::GetObjectFunc, std::less<>>& SerializationProvider::GetObjectFuncs() {
    static std::map<std::string, GetObjectFunc, std::less<>> functions;
    return functions;
}

void SerializationProvider::AddGetObjectFunction(const std::string& typeName, GetObjectFunc function) {
    // Unlike a creator, a reader is never replaced: two readers for one type are a mistake.
    if (!GetObjectFuncs().emplace(typeName, std::move(function)).second) {
        throw Runtime::ArgumentException("An item with the same key has already been added. Key: " + typeName);
    }
}

std::any SerializationProvider::DeserializeObject(const std::string_view typeName, const std::string_view json) {
    const auto& functions = GetObjectFuncs();
    const auto found = functions.find(typeName);
    // An unknown type name is not an error here: the caller gets an empty std::any.
    if (found == functions.end()) {
        return {};
    }
    return found->second(json);
}

void SerializationProvider::ResetForTests() { GetObjectFuncs().clear(); }

}  // namespace Vesk::Stageflow
