/*
 * Pairs a loaded library with the addresses of its instantiate and free functions.
 */
#pragma once
// The exports of libruvo-deeplinks that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_deeplinks.h"

namespace Vesk::RUVO::Deeplinks::Native {

struct NativeRuvo {
    static constexpr const char* DeeplinksDllImportName = "libruvo-deeplinks";

    // Held beside the function pointers because they dangle once their library is unloaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_deeplinks_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_deeplinks_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Deeplinks::Native
