#pragma once
// The UrlLauncher module: opening a URL outside the app through the Android activity. It exists so that other modules can be given its
// native instance; it has no operation of its own. The constructor checks that the library
// handed out a block and keeps only the instance pointer; Dispose frees it.
#include <string>

#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/UrlLauncher/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::UrlLauncher::API {

class UrlLauncher : public ModuleApiBase::RuvoModule {
public:
    // Null modules are passed as 0. No instance throws
    // "Unable to instantiate UrlLauncher Module.".
    UrlLauncher(const Logger::API::Logger* logger, const AndroidActivityProvider::API::AndroidActivityProvider* activityProvider);
    ~UrlLauncher() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::UrlLauncher::API
