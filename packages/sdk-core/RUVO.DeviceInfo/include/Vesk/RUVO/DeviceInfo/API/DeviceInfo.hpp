/*
 * Binds the device-information interface to a table of C functions. The descriptor tells the
 * shared NativeModule base which library and symbols to use and which modules it depends on; the
 * constructor then creates the native instance that the other operations work on. Queries go
 * straight to the library, while display changes travel the other way, through a static callback
 * that finds its subscriber by user data and callback id.
 */
#pragma once
// The device-information module over libruvo-device-info. A create operation reads the
// library's record, copies it and hands the pointer back to the matching free entry in
// every case, also when it is 0.
#include <string_view>

#include "Vesk/RUVO/DeviceInfo/API/IDeviceInfo.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared in the global namespace, where the C header defines it, so that Block can name it
// without this header including ruvo_device_info.h.
struct DeviceInfoModule;

namespace Vesk::RUVO::DeviceInfo::API {

struct DeviceInfoDescriptor {
    using Block = ::DeviceInfoModule;
    static constexpr std::string_view ModuleName = "DeviceInfo";
    static constexpr const char* LibraryName = "libruvo-device-info";
    static constexpr const char* InstantiateSymbol = "ruvo_device_info_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_device_info_free";
    // Same five modules, in the same order, as the constructor's module parameters; keep the two
    // in step.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::AndroidActivityProvider, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Timer};
};

class DeviceInfo : public ModuleApiBase::Bindings::NativeModule<DeviceInfoDescriptor>, public IDeviceInfo {
public:
    using Descriptor = DeviceInfoDescriptor;
    // Used both to register the subscriber and to deliver to it, so the two sides must keep the
    // same number.
    static constexpr std::int32_t RuvoDeviceInfoApiSubscribeToDisplayChangeCallbackId = 0;

    // The five modules pass as their native instances (0 for null). No instance throws
    // "Unable to instantiate DeviceInfo Module.".
    DeviceInfo(const ModuleApiBase::IRuvoModule* loggerModule, const ModuleApiBase::IRuvoModule* fileSystemModule,
               const ModuleApiBase::IRuvoModule* activityProvider, const ModuleApiBase::IRuvoModule* taskQueue,
               const ModuleApiBase::IRuvoModule* timer, Data::DeviceSubplatform subplatform,
               DispatcherPtr callbackThreadDispatcher = nullptr);

    std::optional<Data::DeviceOsInfo> CreateDeviceOsInfo() override;
    std::optional<Data::DeviceSpecificInfo> CreateDeviceSpecificInfo() override;
    std::optional<Data::DeviceNetworkInfo> CreateDeviceNetworkInfo() override;
    std::optional<Data::DeviceSimInfo> CreateDeviceSimInfo() override;
    std::uint64_t GetConsumedMemory() override;
    float GetCpuUsage() override;
    bool GetBytesAvailable(const std::optional<std::string>& path, std::uint64_t& bytesOut) override;
    bool HasInternetAccess() override;
    bool CanDetectHeadset() override;
    bool DetectHeadset() override;
    // Fills nativeAllocationsHandler for the caller and returns the id that
    // UnsubscribeToDisplayChange takes. Without a dispatcher argument, null is passed on to the
    // base.
    std::int64_t SubscribeToDisplayChange(DeviceInfoOnDisplayChange callback, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToDisplayChange(std::int64_t id) override;
    float GetHardwareOutputVolume() override;

    // Static because a C function pointer cannot carry an object; userData leads back to the
    // subscription instead. The struct is passed by value although it is only declared here, which
    // C++ allows in a declaration; the definition needs the full C header. Being noexcept, it
    // never lets an exception unwind into the C caller.
    static void RuvoDeviceInfoApiSubscribeToDisplayChangeCallback(Marshaling_C_API_DeviceInfoDisplayInfo displayInfo,
                                                                  void* userData) noexcept;
};

}  // namespace Vesk::RUVO::DeviceInfo::API
