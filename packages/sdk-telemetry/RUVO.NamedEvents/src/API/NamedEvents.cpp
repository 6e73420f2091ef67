#include "Vesk/RUVO/NamedEvents/API/NamedEvents.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::NamedEvents {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(NamedEventsDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_named_events_instantiate)>("ruvo_named_events_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_named_events_free)>("ruvo_named_events_free");
    return native;
}

namespace API {

NamedEvents::NamedEvents(const Dependency logger, const Dependency taskQueue)
    : native_(Native::NativeRuvo::Load()) {
    NamedEventsModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue));
    const auto address = Marshaling::ToAddress(instance);
    if (!Marshaling::IntPtrExtensions::AsStruct<NamedEventsModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("NamedEvents");
    }
    SetNativeInstancePtr(address, native_.library);
}

void NamedEvents::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<NamedEventsModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::NamedEvents
