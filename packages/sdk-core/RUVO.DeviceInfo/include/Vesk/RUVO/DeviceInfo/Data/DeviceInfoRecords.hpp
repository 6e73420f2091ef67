#pragma once
// The records the device-information module reads from its library: plain values with
// value equality and the SDK's record hash, each with a reader of its C mirror. The
// specific-info record (with its embedded locale) and the SIM record also have writers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/DeviceInfo/Data/DeviceInfoEnums.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C mirrors, declared only; the readers and writers are defined with them.
struct Marshaling_C_API_DeviceOsInfo;
struct Marshaling_C_API_DeviceLocaleInfo;
struct Marshaling_C_API_DeviceSpecificInfo;
struct Marshaling_C_API_DeviceSimInfo;
struct Marshaling_C_API_DeviceInfoDisplayInfo;

namespace Vesk::RUVO::DeviceInfo::Data {

using Text = std::optional<std::string>;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;

struct DeviceOsInfo {
    Data::DeviceType DeviceType = Data::DeviceType::RUVO_DEVICE_TYPE_PHONE;
    Data::DeviceOs OsType = static_cast<DeviceOs>(0);
    Data::DeviceSubplatform Subplatform = Data::DeviceSubplatform::RUVO_DEVICE_INFO_SUBPLATFORM_STANDARD;
    Text OsName, OsVersion, OsVersionMajor, OsVersionMinor, OsVersionPatch;

    friend bool operator==(const DeviceOsInfo&, const DeviceOsInfo&) = default;
    std::int32_t GetHashCode() const noexcept;
    struct MarshalingReader {
        static std::optional<DeviceOsInfo> GetInstance(NativeAddress address);
        static DeviceOsInfo GetInstance(const Marshaling_C_API_DeviceOsInfo& native);
    };
};

struct DeviceLocaleInfo {
    Text CountryIso3166, LanguageIso639, VeskLocale, ScriptIso15924;

    friend bool operator==(const DeviceLocaleInfo&, const DeviceLocaleInfo&) = default;
    std::int32_t GetHashCode() const noexcept;
    // The locale has no section of its own: it is built into its owner's C struct.
    Marshaling_C_API_DeviceLocaleInfo CreateNative(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static std::optional<DeviceLocaleInfo> GetInstance(NativeAddress address);
        static DeviceLocaleInfo GetInstance(const Marshaling_C_API_DeviceLocaleInfo& native);
    };
};

struct DeviceSpecificInfo {
    Text Manufacturer, Id, ModelName, ModelVersion;
    std::uint32_t ScreenWidth = 0, ScreenHeight = 0;
    Text TimeZone, TimeZoneName, TimeZoneOffset;
    std::uint32_t ScreenDpiX = 0, ScreenDpiY = 0;
    std::uint64_t RamMemory = 0;
    Text CpuInfo;
    std::optional<DeviceLocaleInfo> LocaleInfo;

    friend bool operator==(const DeviceSpecificInfo&, const DeviceSpecificInfo&) = default;
    std::int32_t GetHashCode() const noexcept;
    // One 120-byte section; the locale's texts are written at offset 32.
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static std::optional<DeviceSpecificInfo> GetInstance(NativeAddress address);
        // LocaleInfo is always present, read from the embedded 32 bytes.
        static DeviceSpecificInfo GetInstance(const Marshaling_C_API_DeviceSpecificInfo& native);
    };
};

struct DeviceNetworkInfo {
    Data::NetworkType NetworkType = Data::NetworkType::RUVO_NETWORK_TYPE_OFFLINE;
    CellularNetworkType CellullarNetworkType = CellularNetworkType::RUVO_CELLULAR_NETWORK_TYPE_NONE;

    friend bool operator==(const DeviceNetworkInfo&, const DeviceNetworkInfo&) = default;
    std::int32_t GetHashCode() const noexcept;
    struct MarshalingReader {
        static std::optional<DeviceNetworkInfo> GetInstance(NativeAddress address);
    };
};

struct DeviceSimInfo {
    Text OperatorId, OperatorName, OperatorCountry, NetworkId, NetworkName, NetworkCountry;
    Data::CellularNetworkType NetworkType = Data::CellularNetworkType::RUVO_CELLULAR_NETWORK_TYPE_NONE;
    bool NetworkHasRoaming = false;

    friend bool operator==(const DeviceSimInfo&, const DeviceSimInfo&) = default;
    std::int32_t GetHashCode() const noexcept;
    // Roaming is one byte, 1 or 0, with the three bytes after it zero.
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static std::optional<DeviceSimInfo> GetInstance(NativeAddress address);
        // Any nonzero roaming byte reads as true.
        static DeviceSimInfo GetInstance(const Marshaling_C_API_DeviceSimInfo& native);
    };
};

struct DeviceInfoDisplayInfo {
    std::uint32_t ScreenWidth = 0, ScreenHeight = 0, ScreenDpiX = 0, ScreenDpiY = 0;

    friend bool operator==(const DeviceInfoDisplayInfo&, const DeviceInfoDisplayInfo&) = default;
    std::int32_t GetHashCode() const noexcept;
    static DeviceInfoDisplayInfo FromNative(const Marshaling_C_API_DeviceInfoDisplayInfo& native);
};

}  // namespace Vesk::RUVO::DeviceInfo::Data
