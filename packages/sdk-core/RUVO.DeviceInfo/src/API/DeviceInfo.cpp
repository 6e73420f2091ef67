#include "Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::DeviceInfo {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(DeviceInfoDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_device_info_instantiate_android)>(
        "ruvo_device_info_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_device_info_free)>("ruvo_device_info_free");
    return native;
}

namespace API {

namespace {

// Create, copy, free: the free entry gets the pointer back in every case, also 0.
template <typename Record, typename Native>
std::optional<Record> CreateCopyFree(const DeviceInfoState state, Native* (*create)(DeviceInfoState),
                                     void (*release)(DeviceInfoState, Native*)) {
    Native* const native = create(state);
    std::optional<Record> record;
    try {
        record = Record::MarshalingReader::GetInstance(Marshaling::ToAddress(native));
    } catch (...) {
        release(state, native);
        throw;
    }
    release(state, native);
    return record;
}

}  // namespace

DeviceInfo::DeviceInfo(const ModuleApiBase::IRuvoModule* const loggerModule,
                       const ModuleApiBase::IRuvoModule* const fileSystemModule,
                       const ModuleApiBase::IRuvoModule* const activityProvider,
                       const ModuleApiBase::IRuvoModule* const taskQueue, const ModuleApiBase::IRuvoModule* const timer,
                       const Data::DeviceSubplatform subplatform, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    using ModuleApiBase::NativeInstanceOf;
    DeviceInfoModule* const instance =
        native_.Instantiate(NativeInstanceOf(loggerModule), NativeInstanceOf(fileSystemModule),
                            NativeInstanceOf(activityProvider), NativeInstanceOf(taskQueue), NativeInstanceOf(timer),
                            static_cast<std::int32_t>(subplatform));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<DeviceInfoModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("DeviceInfo");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::optional<Data::DeviceOsInfo> DeviceInfo::CreateDeviceOsInfo() {
    ThrowIfDisposed("DeviceInfo");
    return CreateCopyFree<Data::DeviceOsInfo>(nativeInstance_.state, nativeInstance_.api.create_device_os_info,
                                              nativeInstance_.api.free_device_os_info);
}

std::optional<Data::DeviceSpecificInfo> DeviceInfo::CreateDeviceSpecificInfo() {
    ThrowIfDisposed("DeviceInfo");
    return CreateCopyFree<Data::DeviceSpecificInfo>(nativeInstance_.state, nativeInstance_.api.create_device_specific_info,
                                                    nativeInstance_.api.free_device_specific_info);
}

std::optional<Data::DeviceNetworkInfo> DeviceInfo::CreateDeviceNetworkInfo() {
    ThrowIfDisposed("DeviceInfo");
    return CreateCopyFree<Data::DeviceNetworkInfo>(nativeInstance_.state, nativeInstance_.api.create_device_network_info,
                                                   nativeInstance_.api.free_device_network_info);
}

std::optional<Data::DeviceSimInfo> DeviceInfo::CreateDeviceSimInfo() {
    ThrowIfDisposed("DeviceInfo");
    return CreateCopyFree<Data::DeviceSimInfo>(nativeInstance_.state, nativeInstance_.api.create_device_sim_info,
                                               nativeInstance_.api.free_device_sim_info);
}

std::uint64_t DeviceInfo::GetConsumedMemory() {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.get_consumed_memory(nativeInstance_.state);
}

float DeviceInfo::GetCpuUsage() {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.get_cpu_usage(nativeInstance_.state);
}

bool DeviceInfo::GetBytesAvailable(const std::optional<std::string>& path, std::uint64_t& bytesOut) {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.get_bytes_available(nativeInstance_.state, path ? path->c_str() : nullptr, &bytesOut) != 0;
}

bool DeviceInfo::HasInternetAccess() {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.has_internet_access(nativeInstance_.state) != 0;
}

bool DeviceInfo::CanDetectHeadset() {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.can_detect_headset(nativeInstance_.state) != 0;
}

bool DeviceInfo::DetectHeadset() {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.detect_headset(nativeInstance_.state) != 0;
}

std::int64_t DeviceInfo::SubscribeToDisplayChange(DeviceInfoOnDisplayChange callback, HandlerPtr& nativeAllocationsHandler,
                                                  DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("DeviceInfo");
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoDeviceInfoApiSubscribeToDisplayChangeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const Data::DeviceInfoDisplayInfo&>(arguments.at(0)));
        },
        dispatcher);
    return nativeInstance_.api.subscribe_to_display_change(
        nativeInstance_.state, &RuvoDeviceInfoApiSubscribeToDisplayChangeCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void DeviceInfo::UnsubscribeToDisplayChange(const std::int64_t id) {
    ThrowIfDisposed("DeviceInfo");
    nativeInstance_.api.unsubscribe_to_display_change(nativeInstance_.state, id);
}

float DeviceInfo::GetHardwareOutputVolume() {
    ThrowIfDisposed("DeviceInfo");
    return nativeInstance_.api.get_hardware_output_volume(nativeInstance_.state);
}

void DeviceInfo::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<DeviceInfoModule*>(NativeInstancePtr())); }

void DeviceInfo::RuvoDeviceInfoApiSubscribeToDisplayChangeCallback(const Marshaling_C_API_DeviceInfoDisplayInfo displayInfo,
                                                                   void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "DeviceInfo.RuvoDeviceInfoApiSubscribeToDisplayChangeCallback", userData,
        RuvoDeviceInfoApiSubscribeToDisplayChangeCallbackId,
        [&] { return std::vector<std::any>{std::any(Data::DeviceInfoDisplayInfo::FromNative(displayInfo))}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::DeviceInfo
