#include "Vesk/RUVO/Monitor/API/Monitor.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Monitor {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(MonitorDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_monitor_instantiate)>("ruvo_monitor_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_monitor_free)>("ruvo_monitor_free");
    return native;
}

namespace API {

Monitor::Monitor(const Dependency logger, const Dependency timer, const Dependency cuidProvider, const Dependency trackingIdProvider, const Dependency deviceInfo, const Dependency httpModule, const Dependency taskQueueModule, const std::int32_t veskAppId, const Data::MonitorBuildVariation buildVariation)
    : native_(Native::NativeRuvo::Load()) {
    MonitorModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(timer), ModuleApiBase::NativeInstanceOf(cuidProvider), ModuleApiBase::NativeInstanceOf(trackingIdProvider), ModuleApiBase::NativeInstanceOf(deviceInfo), ModuleApiBase::NativeInstanceOf(httpModule), ModuleApiBase::NativeInstanceOf(taskQueueModule), veskAppId, static_cast<std::int32_t>(buildVariation));
    const auto address = Marshaling::ToAddress(instance);
    if (!Marshaling::IntPtrExtensions::AsStruct<MonitorModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("Monitor");
    }
    SetNativeInstancePtr(address, native_.library);
}

void Monitor::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<MonitorModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::Monitor
