#include "Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::RootDirProvider {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(RootDirProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_root_dir_provider_instantiate)>("ruvo_root_dir_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_root_dir_provider_free)>("ruvo_root_dir_provider_free");
    return native;
}

namespace API {

RootDirProvider::RootDirProvider(const Logger::API::Logger* logger, const std::string& cacheDir, const std::string& syncedHomeDir, const std::string& nonSyncedHomeDir, const std::string& gameAssetsDir, const std::string& sharedDir) : native_(Native::NativeRuvo::Load()) {
    RootDirProviderModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), cacheDir.c_str(), syncedHomeDir.c_str(), nonSyncedHomeDir.c_str(), gameAssetsDir.c_str(), sharedDir.c_str());
    const auto address = Marshaling::ToAddress(instance);
    // Only the block's presence is checked: no entry is bound.
    if (!Marshaling::IntPtrExtensions::AsStruct<RootDirProviderModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("RootDirProvider");
    }
    SetNativeInstancePtr(address, native_.library);
}

void RootDirProvider::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<RootDirProviderModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::RootDirProvider
