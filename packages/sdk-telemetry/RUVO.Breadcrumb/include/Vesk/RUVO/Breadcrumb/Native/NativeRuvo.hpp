/*
 * Groups the library handle with its instantiate and free functions, whose pointer types come from
 * the C header.
 */
#pragma once
// The exports of libruvo-breadcrumb that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_breadcrumb.h"

namespace Vesk::RUVO::Breadcrumb::Native {

struct NativeRuvo {
    static constexpr const char* BreadcrumbDllImportName = "libruvo-breadcrumb";

    // Kept beside the pointers because they can be called only while the library stays loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_breadcrumb_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_breadcrumb_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Breadcrumb::Native
