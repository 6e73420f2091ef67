/*
 * Converts device-information records between their C++ form and the C structs of the native
 * library, and computes their hashes. A read from an address gives no record for 0; otherwise the
 * C struct is copied out first and then turned into a record field by field. A write reserves the
 * record's section in an allocator, allocates, fills a local struct whose texts go through the
 * same allocator, and copies that struct into the section last. The locale record is written only
 * as an embedded part of the specific record.
 */
#include "Vesk/RUVO/DeviceInfo/Data/DeviceInfoRecords.hpp"

#include <cstddef>
#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_device_info.h"

namespace Vesk::RUVO::DeviceInfo::Data {

// These checks pin the 64-bit layout shared with the library: structs are copied whole, so a
// shifted field would be read as its neighbour. Here five 8-byte text pointers take 40 of the 56
// bytes, which leaves 16 for the three enum values and padding.
static_assert(sizeof(Marshaling_C_API_DeviceOsInfo) == 56);
static_assert(sizeof(Marshaling_C_API_DeviceLocaleInfo) == 32);
static_assert(sizeof(Marshaling_C_API_DeviceSpecificInfo) == 120);
// The locale is embedded by value, not pointed to: four pointers fill bytes 0 to 31, the 32-byte
// locale fills 32 to 63, and screenWidth follows at 64.
static_assert(offsetof(Marshaling_C_API_DeviceSpecificInfo, localeInfo) == 32);
static_assert(offsetof(Marshaling_C_API_DeviceSpecificInfo, screenWidth) == 64);
static_assert(offsetof(Marshaling_C_API_DeviceSpecificInfo, ramMemory) == 104);
static_assert(offsetof(Marshaling_C_API_DeviceSpecificInfo, cpuInfo) == 112);
static_assert(sizeof(Marshaling_C_API_DeviceNetworkInfo) == 8);
static_assert(sizeof(Marshaling_C_API_DeviceSimInfo) == 56);
// Six pointers take bytes 0 to 47 and networkType the next four, which puts the roaming flag at
// 52.
static_assert(offsetof(Marshaling_C_API_DeviceSimInfo, networkHasRoaming) == 52);
static_assert(sizeof(Marshaling_C_API_DeviceInfoDisplayInfo) == 16);

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::RecordHash;

namespace {

// Every text read from a native struct passes through here, so how a pointer becomes a Text, null
// included, is decided in one place.
Text TextAt(const char* pointer) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(pointer)); }
// Puts the text into memory obtained from the allocator and returns its address for a struct
// field. Both MarshalingAllocMemory methods call it only after Alloc.
const char* Write(MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}
std::int32_t EnumHash(const auto value) { return static_cast<std::int32_t>(value); }

// Shared body of the address-based readers. The C struct is copied out, but its text pointers
// still refer to the library's strings, so those must be readable until the record is built.
template <typename Record, typename Native>
std::optional<Record> ReadAt(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    // The argument is a struct, not an address, so this picks the other GetInstance overload and
    // does not recurse.
    return Record::MarshalingReader::GetInstance(MemoryTransfer::Read<Native>(address));
}

}  // namespace

std::int32_t DeviceOsInfo::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(EnumHash(DeviceType));
    hash.Add(EnumHash(OsType));
    hash.Add(EnumHash(Subplatform));
    // The list holds pointers because an initializer list of Text values would copy every string
    // just to hash it.
    for (const Text* text : {&OsName, &OsVersion, &OsVersionMajor, &OsVersionMinor, &OsVersionPatch}) {
        hash.Add(*text);
    }
    return hash.Value();
}

std::optional<DeviceOsInfo> DeviceOsInfo::MarshalingReader::GetInstance(const NativeAddress address) {
    return ReadAt<DeviceOsInfo, Marshaling_C_API_DeviceOsInfo>(address);
}

DeviceOsInfo DeviceOsInfo::MarshalingReader::GetInstance(const Marshaling_C_API_DeviceOsInfo& native) {
    // Enum values are cast straight from the native integers without a mapping table, so both
    // sides must use the same numbers. The five texts share one type: swapping two of them would
    // still compile.
    return DeviceOsInfo{static_cast<Data::DeviceType>(native.deviceType), static_cast<DeviceOs>(native.osType),
                        static_cast<DeviceSubplatform>(native.subplatform), TextAt(native.osName),
                        TextAt(native.osVersion), TextAt(native.osVersionMajor), TextAt(native.osVersionMinor),
                        TextAt(native.osVersionPatch)};
}

std::int32_t DeviceLocaleInfo::GetHashCode() const noexcept {
    RecordHash hash;
    for (const Text* text : {&CountryIso3166, &LanguageIso639, &VeskLocale, &ScriptIso15924}) {
        hash.Add(*text);
    }
    return hash.Value();
}

// Returns the struct by value because the caller stores it inside its own struct. The texts land
// in the caller's allocator, so they belong with the rest of that record's native memory.
Marshaling_C_API_DeviceLocaleInfo DeviceLocaleInfo::CreateNative(MultiLevelStructAllocator& allocator) const {
    return Marshaling_C_API_DeviceLocaleInfo{Write(allocator, CountryIso3166), Write(allocator, LanguageIso639),
                                             Write(allocator, VeskLocale), Write(allocator, ScriptIso15924)};
}

std::optional<DeviceLocaleInfo> DeviceLocaleInfo::MarshalingReader::GetInstance(const NativeAddress address) {
    return ReadAt<DeviceLocaleInfo, Marshaling_C_API_DeviceLocaleInfo>(address);
}

DeviceLocaleInfo DeviceLocaleInfo::MarshalingReader::GetInstance(const Marshaling_C_API_DeviceLocaleInfo& native) {
    return DeviceLocaleInfo{TextAt(native.countryIso3166), TextAt(native.languageIso639), TextAt(native.veskLocale),
                            TextAt(native.scriptIso15924)};
}

// Equal records must give equal hashes, so a field may be added here only if the record's equality
// also compares it.
std::int32_t DeviceSpecificInfo::GetHashCode() const noexcept {
    RecordHash hash;
    for (const Text* text : {&Manufacturer, &Id, &ModelName, &ModelVersion}) {
        hash.Add(*text);
    }
    hash.Add(RecordHash::Of(ScreenWidth));
    hash.Add(RecordHash::Of(ScreenHeight));
    for (const Text* text : {&TimeZone, &TimeZoneName, &TimeZoneOffset}) {
        hash.Add(*text);
    }
    hash.Add(RecordHash::Of(ScreenDpiX));
    hash.Add(RecordHash::Of(ScreenDpiY));
    hash.Add(RecordHash::Of(RamMemory));
    hash.Add(CpuInfo);
    // Always the last step: a compared or hashed record has its locale.
    hash.Add(LocaleInfo.value().GetHashCode());
    return hash.Value();
}

// Returns the allocator's own address, not that of this record's section, so the record must be
// the first section in it; pass a fresh allocator.
NativeAddress DeviceSpecificInfo::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // The section is registered under this object's address, the key GetAddress(this) uses below
    // to find it. Registration has to precede Alloc, which needs the sizes.
    allocator.CalculateBufferSection<Marshaling_C_API_DeviceSpecificInfo>(this);
    allocator.Alloc();
    Marshaling_C_API_DeviceSpecificInfo native;
    // Clears padding as well as fields, so no leftover stack bytes are copied to native memory.
    std::memset(&native, 0, sizeof native);
    native.manufacturer = Write(allocator, Manufacturer);
    native.id = Write(allocator, Id);
    native.modelName = Write(allocator, ModelName);
    native.modelVersion = Write(allocator, ModelVersion);
    // A missing locale is written as four null pointers, since the embedded struct has no way to
    // be absent.
    native.localeInfo = LocaleInfo ? LocaleInfo->CreateNative(allocator) : Marshaling_C_API_DeviceLocaleInfo{};
    native.screenWidth = ScreenWidth;
    native.screenHeight = ScreenHeight;
    native.timeZone = Write(allocator, TimeZone);
    native.timeZoneName = Write(allocator, TimeZoneName);
    native.timeZoneOffset = Write(allocator, TimeZoneOffset);
    native.screenDpiX = ScreenDpiX;
    native.screenDpiY = ScreenDpiY;
    native.ramMemory = RamMemory;
    native.cpuInfo = Write(allocator, CpuInfo);
    // Copied last, once every text address is known; later changes to the local struct would not
    // reach the library.
    MemoryTransfer::Write(native, allocator.GetAddress(this));
    return allocator.Address();
}

std::optional<DeviceSpecificInfo> DeviceSpecificInfo::MarshalingReader::GetInstance(const NativeAddress address) {
    return ReadAt<DeviceSpecificInfo, Marshaling_C_API_DeviceSpecificInfo>(address);
}

DeviceSpecificInfo DeviceSpecificInfo::MarshalingReader::GetInstance(const Marshaling_C_API_DeviceSpecificInfo& native) {
    DeviceSpecificInfo record;
    record.Manufacturer = TextAt(native.manufacturer);
    record.Id = TextAt(native.id);
    record.ModelName = TextAt(native.modelName);
    record.ModelVersion = TextAt(native.modelVersion);
    record.ScreenWidth = native.screenWidth;
    record.ScreenHeight = native.screenHeight;
    record.TimeZone = TextAt(native.timeZone);
    record.TimeZoneName = TextAt(native.timeZoneName);
    record.TimeZoneOffset = TextAt(native.timeZoneOffset);
    record.ScreenDpiX = native.screenDpiX;
    record.ScreenDpiY = native.screenDpiY;
    record.RamMemory = native.ramMemory;
    record.CpuInfo = TextAt(native.cpuInfo);
    // The embedded struct is present in every native record, so a record read here has a
    // LocaleInfo even if it was written without one; its texts then come from null pointers.
    record.LocaleInfo = DeviceLocaleInfo::MarshalingReader::GetInstance(native.localeInfo);
    return record;
}

std::int32_t DeviceNetworkInfo::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(EnumHash(NetworkType));
    hash.Add(EnumHash(CellullarNetworkType));
    return hash.Value();
}

std::optional<DeviceNetworkInfo> DeviceNetworkInfo::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    const auto native = MemoryTransfer::Read<Marshaling_C_API_DeviceNetworkInfo>(address);
    // Two 32-bit values and no texts, so the struct is converted here directly and needs no
    // separate overload.
    return DeviceNetworkInfo{static_cast<Data::NetworkType>(native.networkType),
                             static_cast<CellularNetworkType>(native.cellullarNetworkType)};
}

std::int32_t DeviceSimInfo::GetHashCode() const noexcept {
    RecordHash hash;
    for (const Text* text : {&OperatorId, &OperatorName, &OperatorCountry, &NetworkId, &NetworkName, &NetworkCountry}) {
        hash.Add(*text);
    }
    hash.Add(EnumHash(NetworkType));
    hash.Add(RecordHash::Of(NetworkHasRoaming));
    return hash.Value();
}

// Follows the same order as the specific record: reserve, allocate, fill, copy. The allocator must
// be fresh here too, because its start address is returned as the record's.
NativeAddress DeviceSimInfo::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_DeviceSimInfo>(this);
    allocator.Alloc();
    Marshaling_C_API_DeviceSimInfo native;
    std::memset(&native, 0, sizeof native);
    native.operatorId = Write(allocator, OperatorId);
    native.operatorName = Write(allocator, OperatorName);
    native.operatorCountry = Write(allocator, OperatorCountry);
    native.networkId = Write(allocator, NetworkId);
    native.networkName = Write(allocator, NetworkName);
    native.networkCountry = Write(allocator, NetworkCountry);
    native.networkType = static_cast<std::int32_t>(NetworkType);
    // The flag crosses as an integer: true is written as 1, and the reader takes any nonzero value
    // as true, so a native 2 would be written back as 1.
    native.networkHasRoaming = NetworkHasRoaming ? 1 : 0;
    MemoryTransfer::Write(native, allocator.GetAddress(this));
    return allocator.Address();
}

std::optional<DeviceSimInfo> DeviceSimInfo::MarshalingReader::GetInstance(const NativeAddress address) {
    return ReadAt<DeviceSimInfo, Marshaling_C_API_DeviceSimInfo>(address);
}

DeviceSimInfo DeviceSimInfo::MarshalingReader::GetInstance(const Marshaling_C_API_DeviceSimInfo& native) {
    // Six texts of one type in a row: their order must follow the record's fields, operator before
    // network, as the compiler cannot notice a swap.
    return DeviceSimInfo{TextAt(native.operatorId),   TextAt(native.operatorName), TextAt(native.operatorCountry),
                         TextAt(native.networkId),    TextAt(native.networkName),  TextAt(native.networkCountry),
                         static_cast<CellularNetworkType>(native.networkType), native.networkHasRoaming != 0};
}

// Takes the struct itself, so there is no null case; the four numbers are copied unchanged.
DeviceInfoDisplayInfo DeviceInfoDisplayInfo::FromNative(const Marshaling_C_API_DeviceInfoDisplayInfo& native) {
    return DeviceInfoDisplayInfo{native.screenWidth, native.screenHeight, native.screenDpiX, native.screenDpiY};
}

std::int32_t DeviceInfoDisplayInfo::GetHashCode() const noexcept {
    RecordHash hash;
    // Width and height are added separately, so each of the four values takes part in the hash on
    // its own.
    for (const std::uint32_t value : {ScreenWidth, ScreenHeight, ScreenDpiX, ScreenDpiY}) {
        hash.Add(RecordHash::Of(value));
    }
    return hash.Value();
}

}  // namespace Vesk::RUVO::DeviceInfo::Data
