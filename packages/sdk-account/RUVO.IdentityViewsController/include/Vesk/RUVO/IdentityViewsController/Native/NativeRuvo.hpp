/*
 * Holds the library together with its creation and release functions, with pointer types that
 * follow the C header's declarations.
 */
#pragma once
// The exports of libruvo-identity-views-controller that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_identity_views_controller.h"

namespace Vesk::RUVO::IdentityViewsController::Native {

struct NativeRuvo {
    static constexpr const char* IdentityViewsControllerDllImportName = "libruvo-identity-views-controller";

    // Shared, so copies of this struct refer to the same library object.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    // Starts as null, so it must be assigned before it is called.
    decltype(&::ruvo_identity_views_controller_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_identity_views_controller_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::IdentityViewsController::Native
