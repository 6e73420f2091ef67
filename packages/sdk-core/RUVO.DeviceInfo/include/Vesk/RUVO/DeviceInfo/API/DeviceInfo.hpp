#pragma once
// The device-information module over libruvo-device-info. A create operation reads the
// library's record, copies it and hands the pointer back to the matching free entry in
// every case, also when it is 0.
#include "Vesk/RUVO/DeviceInfo/API/IDeviceInfo.hpp"
#include "Vesk/RUVO/DeviceInfo/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::DeviceInfo::API {

class DeviceInfo : public ModuleApiBase::RuvoModule, public IDeviceInfo {
public:
    static constexpr std::int32_t RuvoDeviceInfoApiSubscribeToDisplayChangeCallbackId = 0;

    // The five modules pass as their native instances (0 for null). No instance throws
    // "Unable to instantiate DeviceInfo Module.".
    DeviceInfo(const ModuleApiBase::IRuvoModule* loggerModule, const ModuleApiBase::IRuvoModule* fileSystemModule,
               const ModuleApiBase::IRuvoModule* activityProvider, const ModuleApiBase::IRuvoModule* taskQueue,
               const ModuleApiBase::IRuvoModule* timer, Data::DeviceSubplatform subplatform,
               DispatcherPtr callbackThreadDispatcher = nullptr);
    ~DeviceInfo() override = default;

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
    std::int64_t SubscribeToDisplayChange(DeviceInfoOnDisplayChange callback, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToDisplayChange(std::int64_t id) override;
    float GetHardwareOutputVolume() override;

    static void RuvoDeviceInfoApiSubscribeToDisplayChangeCallback(Marshaling_C_API_DeviceInfoDisplayInfo displayInfo,
                                                                  void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    DeviceInfoModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::DeviceInfo::API
