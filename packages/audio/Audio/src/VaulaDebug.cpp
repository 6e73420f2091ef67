#include "Vaula/VaulaDebug.hpp"

#include "Engine/Debug.hpp"

#include <string>

namespace Vaula {

void VaulaDebug::Log(const std::string_view message) {
    Engine::Debug::Log("[VAULA] - " + std::string(message));
}

void VaulaDebug::LogWarning(const std::string_view message) {
    Engine::Debug::LogWarning("[VAULA] - " + std::string(message));
}

void VaulaDebug::LogError(const std::string_view message) {
    // The error prefix has no blank before the dash; log readers match it as it is.
    Engine::Debug::LogError("[VAULA]- " + std::string(message));
}

}  // namespace Vaula
