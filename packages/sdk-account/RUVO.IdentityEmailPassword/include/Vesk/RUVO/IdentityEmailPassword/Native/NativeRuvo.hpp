/*
 * Couples a shared handle on the native library with its instantiate and free entry points, whose
 * pointer types are taken from the C header.
 */
#pragma once
// The exports of libruvo-identity-email-password that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_identity_email_password.h"

namespace Vesk::RUVO::IdentityEmailPassword::Native {

struct NativeRuvo {
    static constexpr const char* IdentityEmailPasswordDllImportName = "libruvo-identity-email-password";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    // Null until assigned; once set, callable only while the library stays loaded.
    decltype(&::ruvo_identity_email_password_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_identity_email_password_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::IdentityEmailPassword::Native
