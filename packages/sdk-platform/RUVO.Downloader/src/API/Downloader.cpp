/*
 * Starts the downloader library from seven dependency modules and a config. The config is checked
 * for null first, then laid into a temporary buffer, read back as a C struct and passed on with
 * the native instance of each module.
 */
#include "Vesk/RUVO/Downloader/API/Downloader.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordWriting.hpp"
#include "ruvo_downloader.h"

namespace Vesk::RUVO::Downloader::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

namespace {

// Runs before the base loads the library.
void ThrowIfNull(const Data::DownloaderConfig* const config) {
    if (config == nullptr) {
        Marshaling::ThrowNullReference();
    }
}

}  // namespace

// The comma expression in the base initializer calls ThrowIfNull and then yields nullptr as the
// base's argument, so a null config throws before the base constructor is entered.
Downloader::Downloader(const Module logger, const Module dirProvider, const Module time, const Module timer,
                       const Module fileSystem, const Module http, const Module taskQueue,
                       const Data::DownloaderConfig* const config)
    : NativeModule((ThrowIfNull(config), nullptr)) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_DownloaderConfig native = config->AllocAndMarshalToCApiStruct(allocator);
    Instantiate<decltype(&::ruvo_downloader_instantiate)>(NativeInstanceOf(logger), NativeInstanceOf(dirProvider),
                                                          NativeInstanceOf(time), NativeInstanceOf(timer),
                                                          NativeInstanceOf(fileSystem), NativeInstanceOf(http),
                                                          NativeInstanceOf(taskQueue), native);
    allocator.Dispose();
}

}  // namespace Vesk::RUVO::Downloader::API
