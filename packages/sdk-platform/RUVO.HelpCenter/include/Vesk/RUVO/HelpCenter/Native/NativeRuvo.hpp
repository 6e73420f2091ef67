/*
 * Keeps a shared reference to the help center library next to its instantiate and free functions,
 * with pointer types that follow the signatures in the C header.
 */
#pragma once
// The exports of libruvo-help-center that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_help_center.h"

namespace Vesk::RUVO::HelpCenter::Native {

struct NativeRuvo {
    static constexpr const char* HelpCenterDllImportName = "libruvo-help-center";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_help_center_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_help_center_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::HelpCenter::Native
