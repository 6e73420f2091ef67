#pragma once
// The exports of libruvo-root-dir-provider that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_root_dir_provider.h"

namespace Vesk::RUVO::RootDirProvider::Native {

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(RootDirProviderModule) == 64);

struct NativeRuvo {
    static constexpr const char* RootDirProviderDllImportName = "libruvo-root-dir-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_root_dir_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_root_dir_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::RootDirProvider::Native
