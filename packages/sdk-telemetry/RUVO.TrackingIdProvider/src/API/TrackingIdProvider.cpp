#include "Vesk/RUVO/TrackingIdProvider/API/TrackingIdProvider.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::TrackingIdProvider {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TrackingIdProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_tracking_id_provider_instantiate)>("ruvo_tracking_id_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_tracking_id_provider_free)>("ruvo_tracking_id_provider_free");
    return native;
}

namespace API {

TrackingIdProvider::TrackingIdProvider(const Dependency logger, const Dependency deviceInfo,
                                       const std::int32_t veskAppId)
    : native_(Native::NativeRuvo::Load()) {
    TrackingIdProviderModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(deviceInfo), veskAppId);
    const auto address = Marshaling::ToAddress(instance);
    if (!Marshaling::IntPtrExtensions::AsStruct<TrackingIdProviderModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("TrackingIdProvider");
    }
    SetNativeInstancePtr(address, native_.library);
}

void TrackingIdProvider::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<TrackingIdProviderModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::TrackingIdProvider
