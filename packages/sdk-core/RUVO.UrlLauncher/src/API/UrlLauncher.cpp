#include "Vesk/RUVO/UrlLauncher/API/UrlLauncher.hpp"

#include "ruvo_url_launcher.h"

namespace Vesk::RUVO::UrlLauncher::API {

using ModuleApiBase::NativeInstanceOf;

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(UrlLauncherModule) == 24);

UrlLauncher::UrlLauncher(
    const Logger::API::Logger* const logger,
    const AndroidActivityProvider::API::AndroidActivityProvider* const activityProvider) {
    Instantiate<decltype(&::ruvo_url_launcher_instantiate_android)>(NativeInstanceOf(logger),
                                                                    NativeInstanceOf(activityProvider));
}

}  // namespace Vesk::RUVO::UrlLauncher::API
