#pragma once
// The exports of libruvo-file-system that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_file_system.h"

namespace Vesk::RUVO::FileSystem::Native {

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(FileSystemModule) == 200);

struct NativeRuvo {
    static constexpr const char* FileSystemDllImportName = "libruvo-file-system";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_file_system_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_file_system_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::FileSystem::Native
