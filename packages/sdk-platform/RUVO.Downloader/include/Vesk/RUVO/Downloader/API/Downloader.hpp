#pragma once
// Creates the SDK's native downloader, whose instance other modules' libraries use; it
// has no managed operation and keeps no table.
#include "Vesk/RUVO/Downloader/Data/DownloaderConfig.hpp"
#include "Vesk/RUVO/Downloader/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Downloader::API {

class Downloader : public ModuleApiBase::RuvoModule {
public:
    using Module = const ModuleApiBase::IRuvoModule*;
    // Seven modules pass as their native instances (0 for null) and the configuration by
    // value. A null configuration throws NullReferenceException before the library is
    // called; no instance throws "Unable to instantiate Downloader Module.".
    Downloader(Module logger, Module dirProvider, Module time, Module timer, Module fileSystem, Module http,
               Module taskQueue, const Data::DownloaderConfig* config);
    ~Downloader() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::Downloader::API
