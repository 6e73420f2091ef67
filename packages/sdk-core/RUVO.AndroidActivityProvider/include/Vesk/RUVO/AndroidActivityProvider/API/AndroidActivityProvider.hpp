#pragma once
// The Android activity provider: holds the current activity's raw handle for the native
// libraries (file system, URL launcher, device information, ...). The handle stays valid
// while the registry that passed it keeps the activity object.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/AndroidActivityProvider/API/IAndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct AndroidActivityProviderModule;

namespace Vesk::RUVO::AndroidActivityProvider::API {

struct AndroidActivityProviderDescriptor {
    using Block = ::AndroidActivityProviderModule;
    static constexpr std::string_view ModuleName = "AndroidActivityProvider";
    static constexpr const char* LibraryName = "libruvo-android-activity-provider";
    static constexpr const char* InstantiateSymbol = "ruvo_android_activity_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_android_activity_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class AndroidActivityProvider
    : public ModuleApiBase::Bindings::NativeModule<AndroidActivityProviderDescriptor>,
      public IAndroidActivityProvider {
public:
    using Descriptor = AndroidActivityProviderDescriptor;

    // A null logger is passed as 0. No instance throws "Unable to instantiate AndroidActivityProvider
    // Module.".
    AndroidActivityProvider(const Logger::API::Logger* logger, std::intptr_t activity);

    std::intptr_t GetActivity() override;
};

}  // namespace Vesk::RUVO::AndroidActivityProvider::API
