/*
 * Turns the config into its two-byte C struct by writing it into the allocator's buffer and
 * reading it back by value.
 */
#include "Vesk/RUVO/Downloader/Data/DownloaderConfig.hpp"

#include "ruvo_downloader.h"

namespace Vesk::RUVO::Downloader::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

static_assert(sizeof(Marshaling_C_API_DownloaderConfig) == 2);

Marshaling::NativeAddress DownloaderConfig::MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const {
    // The section is keyed by this: it has to be declared before Alloc, and the same key finds its
    // address afterwards.
    allocator.CalculateBufferSection<Marshaling_C_API_DownloaderConfig>(this);
    allocator.Alloc();
    Marshaling::MemoryTransfer::Write(Marshaling_C_API_DownloaderConfig{MaxConcurrentDownloads}, allocator.GetAddress(this));
    return allocator.Address();
}

Marshaling_C_API_DownloaderConfig DownloaderConfig::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_DownloaderConfig>(MarshalingAllocMemory(allocator));
}

}  // namespace Vesk::RUVO::Downloader::Data
