/*
 * Draws random 32-bit handler ids and logs the errors for bad ids, failed lookups and failed
 * creation. The functions keep no state, so a drawn id is not compared here with ids already in
 * use.
 */
#include "Vesk/RUVO/ModuleApiBase/Callbacks/HandlerRegistry.hpp"

#include <cstring>

#include <Engine/Debug.hpp>
#include <Runtime/Guid.hpp>

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

std::int32_t DrawHandlerId() {
    const Runtime::Guid guid = Runtime::Guid::NewGuid();
    const auto& bytes = guid.ToByteArray();
    std::uint32_t id = 0;
    // Folds the sixteen GUID bytes into one id by XOR of four words: words 1, 2, 4 and 8 would
    // give 15. The id may be zero or negative, and two GUIDs can fold to the same id.
    for (int word = 0; word < 4; ++word) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + word * 4, sizeof value);
        id ^= value;
    }
    return static_cast<std::int32_t>(id);
}

void LogInvalidHandler(const std::string& managerName, const std::int32_t id) {
    Engine::Debug::LogError("---->  Handler has Invalid Id " + std::to_string(id) + " (was " + managerName +
                            ".GetHandler previously called with an invalid address?)");
}

void LogHandlerNotFound(const std::int32_t id) {
    Engine::Debug::LogError("----> Handler with Id " + std::to_string(id) + " not found.");
}

void LogNoHandlerForAddress(const std::int32_t id) {
    Engine::Debug::LogError("No handler with request Id " + std::to_string(id) + " was found.");
}

void LogCreateFailed(const std::string& handlerName) {
    Engine::Debug::LogError("Failed to create unique " + handlerName + " id");
}

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
