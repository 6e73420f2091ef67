/*
 * Carries one 16-bit limit to the native downloader, either through an allocator or as a C struct
 * by value, and supplies a default of 4.
 */
#pragma once
// The downloader's configuration (2 bytes by value) and its constants.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_DownloaderConfig;

namespace Vesk::RUVO::Downloader::Data {

struct DownloaderConfig {
    std::int16_t MaxConcurrentDownloads = 0;

    friend bool operator==(const DownloaderConfig&, const DownloaderConfig&) = default;
    // The seed 2 * 397 = 794 is XORed with the sign-extended field, so the default of 4 gives 798.
    // Equal configurations hash alike.
    std::int32_t GetHashCode() const noexcept {
        return static_cast<std::int32_t>(2u * 397u ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(MaxConcurrentDownloads)));
    }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    Marshaling_C_API_DownloaderConfig AllocAndMarshalToCApiStruct(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
};

struct DownloaderConstants {
    static constexpr std::int64_t RUVO_DOWNLOADER_LISTENER_ID_INVALID = -1;
    static DownloaderConfig DownloaderDefaultConfig() { return DownloaderConfig{4}; }
};

}  // namespace Vesk::RUVO::Downloader::Data
