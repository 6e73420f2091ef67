#include "Vesk/RUVO/UrlLauncher/API/UrlLauncher.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::UrlLauncher {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(UrlLauncherDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_url_launcher_instantiate_android)>("ruvo_url_launcher_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_url_launcher_free)>("ruvo_url_launcher_free");
    return native;
}

namespace API {

UrlLauncher::UrlLauncher(const Logger::API::Logger* logger, const AndroidActivityProvider::API::AndroidActivityProvider* activityProvider) : native_(Native::NativeRuvo::Load()) {
    UrlLauncherModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(activityProvider));
    const auto address = Marshaling::ToAddress(instance);
    // Only the block's presence is checked: no entry is bound.
    if (!Marshaling::IntPtrExtensions::AsStruct<UrlLauncherModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("UrlLauncher");
    }
    SetNativeInstancePtr(address, native_.library);
}

void UrlLauncher::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<UrlLauncherModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::UrlLauncher
