#pragma once
// The Android activity provider: holds the current activity's raw handle for the native
// libraries (file system, URL launcher, device information, ...). The handle stays valid
// while the registry that passed it keeps the activity object.
#include <cstdint>

#include "Vesk/RUVO/AndroidActivityProvider/API/IAndroidActivityProvider.hpp"
#include "Vesk/RUVO/AndroidActivityProvider/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::AndroidActivityProvider::API {

class AndroidActivityProvider : public ModuleApiBase::RuvoModule, public IAndroidActivityProvider {
public:
    // A null logger is passed as 0. No instance throws "Unable to instantiate AndroidActivityProvider Module.".
    AndroidActivityProvider(const Logger::API::Logger* logger, std::intptr_t activity);
    ~AndroidActivityProvider() override = default;

    std::intptr_t GetActivity() override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    AndroidActivityProviderModule nativeInstance_{};
};

}  // namespace Vesk::RUVO::AndroidActivityProvider::API
