#pragma once
// Facts about the device and live values. Each create operation returns the caller's own
// copy (absent when the library had none); display changes reach a subscriber while its
// handler is registered.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/DeviceInfo/Data/DeviceInfoRecords.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::DeviceInfo::API {

using DeviceInfoOnDisplayChange = std::function<void(const Data::DeviceInfoDisplayInfo& displayInfo)>;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IDeviceInfo : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual std::optional<Data::DeviceOsInfo> CreateDeviceOsInfo() = 0;
    virtual std::optional<Data::DeviceSpecificInfo> CreateDeviceSpecificInfo() = 0;
    virtual std::optional<Data::DeviceNetworkInfo> CreateDeviceNetworkInfo() = 0;
    virtual std::optional<Data::DeviceSimInfo> CreateDeviceSimInfo() = 0;
    virtual std::uint64_t GetConsumedMemory() = 0;
    virtual float GetCpuUsage() = 0;
    // False: no value was obtained and bytesOut holds what the library left in it.
    virtual bool GetBytesAvailable(const std::optional<std::string>& path, std::uint64_t& bytesOut) = 0;
    virtual bool HasInternetAccess() = 0;
    virtual bool CanDetectHeadset() = 0;
    virtual bool DetectHeadset() = 0;
    virtual std::int64_t SubscribeToDisplayChange(DeviceInfoOnDisplayChange callback, HandlerPtr& nativeAllocationsHandler,
                                                  DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToDisplayChange(std::int64_t id) = 0;
    virtual float GetHardwareOutputVolume() = 0;
};

}  // namespace Vesk::RUVO::DeviceInfo::API
