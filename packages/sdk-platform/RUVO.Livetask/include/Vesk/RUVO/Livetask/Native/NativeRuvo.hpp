/*
 * Groups the loaded libruvo-livetask library with its two entry points, whose pointer types are
 * taken from the C header, so a changed signature there reaches the callers at compile time.
 */
#pragma once
// The exports of libruvo-livetask that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_livetask.h"

namespace Vesk::RUVO::Livetask::Native {

struct NativeRuvo {
    static constexpr const char* LivetaskDllImportName = "libruvo-livetask";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_livetask_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_livetask_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Livetask::Native
