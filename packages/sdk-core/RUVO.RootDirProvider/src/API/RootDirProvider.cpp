/*
 * Creates the native module by passing the logger's instance and five directory paths to the
 * library's instantiate function.
 */
#include "Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp"

#include "ruvo_root_dir_provider.h"

namespace Vesk::RUVO::RootDirProvider::API {

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(RootDirProviderModule) == 64);

RootDirProvider::RootDirProvider(const Logger::API::Logger* const logger, const std::string& cacheDir,
                                 const std::string& syncedHomeDir, const std::string& nonSyncedHomeDir,
                                 const std::string& gameAssetsDir, const std::string& sharedDir) {
    // The template argument takes the signature from the C header. The five paths share one type,
    // so swapping two would still compile; keep this order.
    Instantiate<decltype(&::ruvo_root_dir_provider_instantiate)>(
        ModuleApiBase::NativeInstanceOf(logger), cacheDir.c_str(), syncedHomeDir.c_str(),
        nonSyncedHomeDir.c_str(), gameAssetsDir.c_str(), sharedDir.c_str());
}

}  // namespace Vesk::RUVO::RootDirProvider::API
