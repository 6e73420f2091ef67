/*
 * Keeps the loaded libruvo-identity library beside its instantiate and free functions, whose
 * pointer types come from the C header, so a changed signature there shows up at compile time.
 */
#pragma once
// The exports of libruvo-identity that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_identity.h"

namespace Vesk::RUVO::Identity::Native {

struct NativeRuvo {
    static constexpr const char* IdentityDllImportName = "libruvo-identity";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_identity_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_identity_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Identity::Native
