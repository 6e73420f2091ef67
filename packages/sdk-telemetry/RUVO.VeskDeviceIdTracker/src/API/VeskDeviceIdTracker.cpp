#include "Vesk/RUVO/VeskDeviceIdTracker/API/VeskDeviceIdTracker.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::VeskDeviceIdTracker {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(VeskDeviceIdTrackerDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_vesk_device_id_tracker_instantiate_android)>("ruvo_vesk_device_id_tracker_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_vesk_device_id_tracker_free)>("ruvo_vesk_device_id_tracker_free");
    return native;
}

namespace API {

VeskDeviceIdTracker::VeskDeviceIdTracker(const Dependency logger, const Dependency trackingIdProvider,
                                         const Dependency tracking, const Dependency androidActivityProvider)
    : native_(Native::NativeRuvo::Load()) {
    VeskDeviceIdTrackerModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(trackingIdProvider), NativeInstanceOf(tracking),
                            NativeInstanceOf(androidActivityProvider));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<VeskDeviceIdTrackerModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("VeskDeviceIdTracker");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t VeskDeviceIdTracker::GetId() {
    ThrowIfDisposed("VeskDeviceIdTracker");
    return nativeInstance_.api.get_id(nativeInstance_.state);
}

void VeskDeviceIdTracker::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<VeskDeviceIdTrackerModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::VeskDeviceIdTracker
