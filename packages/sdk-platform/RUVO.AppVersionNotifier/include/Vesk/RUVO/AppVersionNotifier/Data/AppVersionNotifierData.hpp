/*
 * Defines the listener signatures and the invalid listener id. Listeners receive their texts by
 * value and must check for an absent one before reading it.
 */
#pragma once
// The app-version notifier's callbacks and constants.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vesk::RUVO::AppVersionNotifier::Data {

using AppVersionNotifierOnInstallCallback = std::function<void(std::optional<std::string> version)>;
using AppVersionNotifierOnUpdateCallback =
    std::function<void(std::optional<std::string> before, std::optional<std::string> after)>;

struct AppVersionNotifierConstants {
    // Has the same 64-bit signed type as the ids that the subscribe methods return.
    static constexpr std::int64_t RUVO_APP_VERSION_NOTIFIER_LISTENER_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::AppVersionNotifier::Data
