/*
 * Implements the device queries as thin calls through the native function table. Each operation
 * fetches the native block and passes its state as the first argument to the table entry. The
 * create operations share CreateCopyFree, which turns a library-owned record into a C++ value
 * before giving the pointer back. Display changes start in SubscribeToDisplayChange, re-enter
 * through the static callback, and reach the subscriber as a DeviceInfoDisplayInfo.
 */
#include "Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_device_info.h"

namespace Vesk::RUVO::DeviceInfo::API {

namespace Marshaling = ModuleApiBase::Marshaling;

namespace {

// Create, copy, free: the free entry gets the pointer back in every case, also 0.
template <typename Record, typename Native>
std::optional<Record> CreateCopyFree(const DeviceInfoState state, Native* (*create)(DeviceInfoState),
                                     void (*release)(DeviceInfoState, Native*)) {
    // Native is deduced from both function pointers, so pairing a create entry with the free entry
    // of another record type does not compile.
    Native* const native = create(state);
    std::optional<Record> record;
    try {
        // The copy must be complete before the release below, since the library's memory may not
        // be read after that.
        record = Record::MarshalingReader::GetInstance(Marshaling::ToAddress(native));
    } catch (...) {
        // A throwing copy, for instance when memory runs out, still returns the pointer once, and
        // the exception then goes on to the caller.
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
    : NativeModule(std::move(callbackThreadDispatcher)) {
    using ModuleApiBase::NativeInstanceOf;
    // The argument order is that of the C function: logger, file system, activity provider, task
    // queue, timer, subplatform. The cast is needed because a scoped enum does not convert to an
    // integer by itself.
    Instantiate<decltype(&::ruvo_device_info_instantiate_android)>(
        NativeInstanceOf(loggerModule), NativeInstanceOf(fileSystemModule), NativeInstanceOf(activityProvider),
        NativeInstanceOf(taskQueue), NativeInstanceOf(timer), static_cast<std::int32_t>(subplatform));
}

std::optional<Data::DeviceOsInfo> DeviceInfo::CreateDeviceOsInfo() {
    // Fetched once, so the state and both table entries come from the same block.
    const auto native = Native();
    return CreateCopyFree<Data::DeviceOsInfo>(native.state, native.api.create_device_os_info,
                                              native.api.free_device_os_info);
}

std::optional<Data::DeviceSpecificInfo> DeviceInfo::CreateDeviceSpecificInfo() {
    const auto native = Native();
    return CreateCopyFree<Data::DeviceSpecificInfo>(native.state, native.api.create_device_specific_info,
                                                    native.api.free_device_specific_info);
}

std::optional<Data::DeviceNetworkInfo> DeviceInfo::CreateDeviceNetworkInfo() {
    const auto native = Native();
    return CreateCopyFree<Data::DeviceNetworkInfo>(native.state, native.api.create_device_network_info,
                                                   native.api.free_device_network_info);
}

std::optional<Data::DeviceSimInfo> DeviceInfo::CreateDeviceSimInfo() {
    const auto native = Native();
    return CreateCopyFree<Data::DeviceSimInfo>(native.state, native.api.create_device_sim_info,
                                               native.api.free_device_sim_info);
}

std::uint64_t DeviceInfo::GetConsumedMemory() {
    const auto native = Native();
    return native.api.get_consumed_memory(native.state);
}

float DeviceInfo::GetCpuUsage() {
    const auto native = Native();
    return native.api.get_cpu_usage(native.state);
}

bool DeviceInfo::GetBytesAvailable(const std::optional<std::string>& path, std::uint64_t& bytesOut) {
    const auto native = Native();
    // An absent path goes to the library as a null pointer, whereas an empty string goes as a
    // pointer to a terminator, so the two stay distinct. The pointer belongs to the caller's
    // string and is good only while that string lives unchanged. The library writes straight into
    // bytesOut; a nonzero return becomes true.
    return native.api.get_bytes_available(native.state, path ? path->c_str() : nullptr, &bytesOut) != 0;
}

bool DeviceInfo::HasInternetAccess() {
    const auto native = Native();
    // The C side reports truth as a number, so any nonzero value counts as true.
    return native.api.has_internet_access(native.state) != 0;
}

bool DeviceInfo::CanDetectHeadset() {
    const auto native = Native();
    return native.api.can_detect_headset(native.state) != 0;
}

bool DeviceInfo::DetectHeadset() {
    const auto native = Native();
    return native.api.detect_headset(native.state) != 0;
}

std::int64_t DeviceInfo::SubscribeToDisplayChange(DeviceInfoOnDisplayChange callback, HandlerPtr& nativeAllocationsHandler,
                                                  DispatcherPtr callbackThreadDispatcher) {
    // The base class gets three things: the wrapper to register under the callback id, the
    // dispatcher to run it with, and a lambda that makes the native call. That lambda takes
    // userData as a parameter because the value belongs to the registration and is not known here.
    return CallWithCallback(
        nativeAllocationsHandler, RuvoDeviceInfoApiSubscribeToDisplayChangeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // The type must be exactly the one the static callback's lambda returns, or
            // std::any_cast throws.
            callback(std::any_cast<const Data::DeviceInfoDisplayInfo&>(arguments.at(0)));
        },
        std::move(callbackThreadDispatcher), [](const Block& native, void* const userData) {
            return native.api.subscribe_to_display_change(native.state,
                                                          &RuvoDeviceInfoApiSubscribeToDisplayChangeCallback, userData);
        });
}

void DeviceInfo::UnsubscribeToDisplayChange(const std::int64_t id) {
    const auto native = Native();
    // Ends the subscription on the library's side only. The handler that SubscribeToDisplayChange
    // gave the caller is not touched here.
    native.api.unsubscribe_to_display_change(native.state, id);
}

float DeviceInfo::GetHardwareOutputVolume() {
    const auto native = Native();
    return native.api.get_hardware_output_volume(native.state);
}

void DeviceInfo::RuvoDeviceInfoApiSubscribeToDisplayChangeCallback(const Marshaling_C_API_DeviceInfoDisplayInfo displayInfo,
                                                                   void* const userData) noexcept {
    // Converts the C struct to the SDK's record, so subscribers never see the native layout. The
    // lambda refers to the by-value parameter, which lives only until this function returns, so
    // the conversion has to happen before then.
    Deliver("DeviceInfo.RuvoDeviceInfoApiSubscribeToDisplayChangeCallback", userData,
            RuvoDeviceInfoApiSubscribeToDisplayChangeCallbackId,
            [&] { return Data::DeviceInfoDisplayInfo::FromNative(displayInfo); });
}

}  // namespace Vesk::RUVO::DeviceInfo::API
