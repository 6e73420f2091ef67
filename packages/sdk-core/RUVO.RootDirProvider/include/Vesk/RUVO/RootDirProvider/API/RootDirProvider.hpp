#pragma once
// The RootDirProvider module: the SDK's directories: cache, synced home, non-synced home, game assets and shared. It exists so that other modules can be given its
// native instance; it has no operation of its own. The constructor checks that the library
// handed out a block and keeps only the instance pointer; Dispose frees it.
#include <string>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/RootDirProvider/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::RootDirProvider::API {

class RootDirProvider : public ModuleApiBase::RuvoModule {
public:
    // Null modules are passed as 0; the texts live only for the call. No instance throws
    // "Unable to instantiate RootDirProvider Module.".
    RootDirProvider(const Logger::API::Logger* logger, const std::string& cacheDir, const std::string& syncedHomeDir, const std::string& nonSyncedHomeDir, const std::string& gameAssetsDir, const std::string& sharedDir);
    ~RootDirProvider() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::RootDirProvider::API
