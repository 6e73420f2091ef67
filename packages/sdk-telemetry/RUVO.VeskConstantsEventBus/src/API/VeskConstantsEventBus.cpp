#include "Vesk/RUVO/VeskConstantsEventBus/API/VeskConstantsEventBus.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::VeskConstantsEventBus {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(VeskConstantsEventBusDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_vesk_constants_event_bus_instantiate)>("ruvo_vesk_constants_event_bus_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_vesk_constants_event_bus_free)>("ruvo_vesk_constants_event_bus_free");
    return native;
}

namespace API {

VeskConstantsEventBus::VeskConstantsEventBus(const Dependency logger, const Dependency taskQueue)
    : native_(Native::NativeRuvo::Load()) {
    VeskConstantsEventBusModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue));
    const auto address = Marshaling::ToAddress(instance);
    if (!Marshaling::IntPtrExtensions::AsStruct<VeskConstantsEventBusModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("VeskConstantsEventBus");
    }
    SetNativeInstancePtr(address, native_.library);
}

void VeskConstantsEventBus::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<VeskConstantsEventBusModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::VeskConstantsEventBus
