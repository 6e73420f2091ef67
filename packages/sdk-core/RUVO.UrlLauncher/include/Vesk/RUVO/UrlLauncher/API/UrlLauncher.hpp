#pragma once
// The UrlLauncher module: opening a URL outside the app through the Android activity. It exists so that other
// modules can be given its native instance; it has no operation of its own. The constructor checks that the
// library handed out a block and keeps only the instance pointer; Dispose frees it.
#include <string_view>

#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct UrlLauncherModule;

namespace Vesk::RUVO::UrlLauncher::API {

struct UrlLauncherDescriptor {
    using Block = ::UrlLauncherModule;
    static constexpr std::string_view ModuleName = "UrlLauncher";
    static constexpr const char* LibraryName = "libruvo-url-launcher";
    static constexpr const char* InstantiateSymbol = "ruvo_url_launcher_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_url_launcher_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::AndroidActivityProvider};
};

class UrlLauncher : public ModuleApiBase::Bindings::NativeModule<UrlLauncherDescriptor> {
public:
    using Descriptor = UrlLauncherDescriptor;

    // Null modules are passed as 0. No instance throws
    // "Unable to instantiate UrlLauncher Module.".
    UrlLauncher(const Logger::API::Logger* logger,
                const AndroidActivityProvider::API::AndroidActivityProvider* activityProvider);
};

}  // namespace Vesk::RUVO::UrlLauncher::API
