#pragma once
// The downloader's configuration (2 bytes by value) and its constants.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "ruvo_downloader.h"

namespace Vesk::RUVO::Downloader::Data {

static_assert(sizeof(Marshaling_C_API_DownloaderConfig) == 2);

struct DownloaderConfig {
    std::int16_t MaxConcurrentDownloads = 0;

    friend bool operator==(const DownloaderConfig&, const DownloaderConfig&) = default;
    std::int32_t GetHashCode() const noexcept {
        return static_cast<std::int32_t>(2u * 397u ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(MaxConcurrentDownloads)));
    }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {
        allocator.CalculateBufferSection<Marshaling_C_API_DownloaderConfig>(this);
        allocator.Alloc();
        ModuleApiBase::Marshaling::MemoryTransfer::Write(Marshaling_C_API_DownloaderConfig{MaxConcurrentDownloads},
                                                         allocator.GetAddress(this));
        return allocator.Address();
    }
    Marshaling_C_API_DownloaderConfig AllocAndMarshalToCApiStruct(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {
        return ModuleApiBase::Marshaling::MemoryTransfer::Read<Marshaling_C_API_DownloaderConfig>(
            MarshalingAllocMemory(allocator));
    }
};

struct DownloaderConstants {
    static constexpr std::int64_t RUVO_DOWNLOADER_LISTENER_ID_INVALID = -1;
    static DownloaderConfig DownloaderDefaultConfig() { return DownloaderConfig{4}; }
};

}  // namespace Vesk::RUVO::Downloader::Data
