#pragma once
// The RootDirProvider module: the SDK's directories: cache, synced home, non-synced home, game assets and
// shared. It exists so that other modules can be given its native instance; it has no operation of its own.
// The constructor checks that the library handed out a block and keeps only the instance pointer; Dispose
// frees it.
#include <string>
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct RootDirProviderModule;

namespace Vesk::RUVO::RootDirProvider::API {

struct RootDirProviderDescriptor {
    using Block = ::RootDirProviderModule;
    static constexpr std::string_view ModuleName = "RootDirProvider";
    static constexpr const char* LibraryName = "libruvo-root-dir-provider";
    static constexpr const char* InstantiateSymbol = "ruvo_root_dir_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_root_dir_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class RootDirProvider : public ModuleApiBase::Bindings::NativeModule<RootDirProviderDescriptor> {
public:
    using Descriptor = RootDirProviderDescriptor;

    // Null modules are passed as 0; the texts live only for the call. No instance throws
    // "Unable to instantiate RootDirProvider Module.".
    RootDirProvider(const Logger::API::Logger* logger, const std::string& cacheDir,
                    const std::string& syncedHomeDir, const std::string& nonSyncedHomeDir,
                    const std::string& gameAssetsDir, const std::string& sharedDir);
};

}  // namespace Vesk::RUVO::RootDirProvider::API
