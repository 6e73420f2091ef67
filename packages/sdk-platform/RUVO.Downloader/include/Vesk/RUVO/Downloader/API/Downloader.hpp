#pragma once
// Creates the SDK's native downloader, whose instance other modules' libraries use; it
// has no managed operation and keeps no table.
#include <string_view>

#include "Vesk/RUVO/Downloader/Data/DownloaderConfig.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct DownloaderModule;

namespace Vesk::RUVO::Downloader::API {

struct DownloaderDescriptor {
    using Block = ::DownloaderModule;
    static constexpr std::string_view ModuleName = "Downloader";
    static constexpr const char* LibraryName = "libruvo-downloader";
    static constexpr const char* InstantiateSymbol = "ruvo_downloader_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_downloader_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,     ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::Time,       ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::FileSystem, ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::TaskQueue};
};

class Downloader : public ModuleApiBase::Bindings::NativeModule<DownloaderDescriptor> {
public:
    using Descriptor = DownloaderDescriptor;
    using Module = const ModuleApiBase::IRuvoModule*;
    // Seven modules pass as their native instances (0 for null) and the configuration by
    // value. A null configuration throws NullReferenceException before the library is
    // called; no instance throws "Unable to instantiate Downloader Module.".
    Downloader(Module logger, Module dirProvider, Module time, Module timer, Module fileSystem, Module http,
               Module taskQueue, const Data::DownloaderConfig* config);
};

}  // namespace Vesk::RUVO::Downloader::API
