/*
 * Turns a sent message into a warning and completes a sync on the caller's thread, before Sync
 * returns.
 */
#include "Vesk/CrashAnalytics/NullCrashAnalyticsClient.hpp"

#include <Engine/Debug.hpp>

namespace Vesk::CrashAnalytics {

void NullCrashAnalyticsClient::SendMessage(const std::string&) {
    Engine::Debug::LogWarning(SendMessageUnsupported);
}

void NullCrashAnalyticsClient::Sync(std::function<void(bool)> onCompleted, std::int32_t) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (onCompleted) {
        onCompleted(false);
    }
}

}  // namespace Vesk::CrashAnalytics
