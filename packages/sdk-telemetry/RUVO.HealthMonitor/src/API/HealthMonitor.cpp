#include "Vesk/RUVO/HealthMonitor/API/HealthMonitor.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::HealthMonitor {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(HealthMonitorDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_health_monitor_instantiate)>("ruvo_health_monitor_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_health_monitor_free)>("ruvo_health_monitor_free");
    return native;
}

namespace API {

HealthMonitor::HealthMonitor(const Dependency logger, const Dependency time, const Dependency http,
                             const Dependency timer, const Dependency taskQueue, const Dependency deviceInfo,
                             const Dependency cuidProvider, const Dependency trackingProvider, const Dependency jsonRpc,
                             const Dependency tracking, const Dependency downloader, const Dependency urlProvider,
                             const Dependency fileSystem, const Dependency itemDeliverer, const Dependency inventory,
                             const std::optional<Data::HealthMonitorConfig>& config)
    : native_(Native::NativeRuvo::Load()) {
    if (!config) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    HealthMonitorModule* instance = nullptr;
    {
        Marshaling::MultiLevelStructAllocator allocator;
        const Marshaling_C_API_HealthMonitorConfig native = config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
        instance = native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(time), NativeInstanceOf(http),
                                       NativeInstanceOf(timer), NativeInstanceOf(taskQueue),
                                       NativeInstanceOf(deviceInfo), NativeInstanceOf(cuidProvider),
                                       NativeInstanceOf(trackingProvider), NativeInstanceOf(jsonRpc),
                                       NativeInstanceOf(tracking), NativeInstanceOf(downloader),
                                       NativeInstanceOf(urlProvider), NativeInstanceOf(fileSystem),
                                       NativeInstanceOf(itemDeliverer), NativeInstanceOf(inventory), native);
    }
    const auto address = Marshaling::ToAddress(instance);
    if (!Marshaling::IntPtrExtensions::AsStruct<HealthMonitorModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("HealthMonitor");
    }
    SetNativeInstancePtr(address, native_.library);
}

void HealthMonitor::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<HealthMonitorModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::HealthMonitor
