/*
 * Makes logic objects from a class name in two steps: a creator registered under exactly that name
 * comes first, then the table of registered classes, searched without regard to letter case. A
 * name that is empty or found in neither place is logged and gives a null pointer, so callers must
 * check the result.
 */
#include "Vesk/Stageflow/CodeGeneration/StateMachineClassCreator.hpp"

#include <Engine/Debug.hpp>

#include <algorithm>
#include <cctype>

#include "Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp"

namespace Vesk::Stageflow {

std::map<std::string, StateMachineClassCreator::Creator, std::less<>>& StateMachineClassCreator::ClassCreators() {
    static std::map<std::string, Creator, std::less<>> creators;
    return creators;
}

void StateMachineClassCreator::RegisterCreator(const std::string& className, Creator creator) {
    // Registering the same name again replaces the earlier creator.
    ClassCreators()[className] = std::move(creator);
}

std::shared_ptr<IStateLogic> StateMachineClassCreator::CreateClassInstance(const std::string_view className) {
    if (className.empty()) {
        Engine::Debug::LogError("Invalid class name");
        return nullptr;
    }
    const auto& creators = ClassCreators();
    // An exact match ends the search, so a creator overrides a registered class of the same name;
    // its result is returned as it is, even when null.
    if (const auto found = creators.find(className); found != creators.end()) {
        return found->second();
    }
    const StateMachineTypes::Entry* const entry = StateMachineTypes::FindIgnoreCase(className);
    if (entry == nullptr) {
        // Only registered classes are ever made; say which name was missing.
        Engine::Debug::LogError("Stageflow: no logic class is registered under the name '" + std::string(className) +
                                "'.");
        return nullptr;
    }
    // A class that is no logic is made and dropped.
    return entry->asLogic(entry->construct());
}

void StateMachineClassCreator::ResetForTests() { ClassCreators().clear(); }

}  // namespace Vesk::Stageflow
