#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::AndroidActivityProvider {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AndroidActivityProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_android_activity_provider_instantiate)>(
        "ruvo_android_activity_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_android_activity_provider_free)>(
        "ruvo_android_activity_provider_free");
    return native;
}

namespace API {

AndroidActivityProvider::AndroidActivityProvider(const Logger::API::Logger* const logger, const std::intptr_t activity)
    : native_(Native::NativeRuvo::Load()) {
    AndroidActivityProviderModule* const instance = native_.Instantiate(
        Marshaling::ToPointer(logger != nullptr ? logger->NativeInstancePtr() : 0), Marshaling::ToPointer(activity));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<AndroidActivityProviderModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("AndroidActivityProvider");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::intptr_t AndroidActivityProvider::GetActivity() {
    ThrowIfDisposed("AndroidActivityProvider");
    return Marshaling::ToAddress(nativeInstance_.api.get_activity(nativeInstance_.state));
}

void AndroidActivityProvider::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<AndroidActivityProviderModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::AndroidActivityProvider
