/*
 * Pairs a handle to the native library with its create and free exports, each typed from the C
 * header so that a changed signature shows up at compile time.
 */
#pragma once
// The exports of libruvo-right-to-be-forgotten that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_right_to_be_forgotten.h"

namespace Vesk::RUVO::RightToBeForgotten::Native {

struct NativeRuvo {
    static constexpr const char* RightToBeForgottenDllImportName = "libruvo-right-to-be-forgotten";

    // Kept beside the two function pointers because addresses resolved from a library hold only
    // while it stays loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_right_to_be_forgotten_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_right_to_be_forgotten_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::RightToBeForgotten::Native
