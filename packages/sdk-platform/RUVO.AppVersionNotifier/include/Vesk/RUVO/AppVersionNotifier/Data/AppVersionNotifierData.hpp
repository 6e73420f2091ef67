#pragma once
// The app-version notifier's callbacks, constants and the module block's layout.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ruvo_app_version_notifier.h"

namespace Vesk::RUVO::AppVersionNotifier::Data {

using AppVersionNotifierOnInstallCallback = std::function<void(std::optional<std::string> version)>;
using AppVersionNotifierOnUpdateCallback =
    std::function<void(std::optional<std::string> before, std::optional<std::string> after)>;

struct AppVersionNotifierConstants {
    static constexpr std::int64_t RUVO_APP_VERSION_NOTIFIER_LISTENER_ID_INVALID = -1;
};

static_assert(sizeof(AppVersionNotifierState) == 16);
static_assert(sizeof(AppVersionNotifierApi) == 48);
static_assert(sizeof(AppVersionNotifierModule) == 64);
static_assert(offsetof(AppVersionNotifierModule, api) == 16);
static_assert(offsetof(AppVersionNotifierApi, flush_cached_events) == 40);

}  // namespace Vesk::RUVO::AppVersionNotifier::Data
