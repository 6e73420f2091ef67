#include "Vesk/RUVO/AndroidInfo/API/AndroidInfo.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::AndroidInfo {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AndroidInfoDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_android_info_instantiate)>("ruvo_android_info_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_android_info_free)>("ruvo_android_info_free");
    return native;
}

namespace API {

AndroidInfo::AndroidInfo(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue, const AndroidActivityProvider::API::AndroidActivityProvider* androidActivityProvider) : native_(Native::NativeRuvo::Load()) {
    AndroidInfoModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue), ModuleApiBase::NativeInstanceOf(androidActivityProvider));
    const auto address = Marshaling::ToAddress(instance);
    // Only the block's presence is checked: no entry is bound.
    if (!Marshaling::IntPtrExtensions::AsStruct<AndroidInfoModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("AndroidInfo");
    }
    SetNativeInstancePtr(address, native_.library);
}

void AndroidInfo::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<AndroidInfoModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::AndroidInfo
