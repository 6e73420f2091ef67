/*
 * Bundles the loaded library with the exports that create and free an instance, while the other
 * privacy calls use the instance's function table.
 */
#pragma once
// The exports of libruvo-privacy-and-security that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_privacy_and_security.h"

namespace Vesk::RUVO::PrivacyAndSecurity::Native {

struct NativeRuvo {
    static constexpr const char* PrivacyAndSecurityDllImportName = "libruvo-privacy-and-security";

    // Kept beside the pointers because they are valid only while the library stays loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_privacy_and_security_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_privacy_and_security_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::PrivacyAndSecurity::Native
