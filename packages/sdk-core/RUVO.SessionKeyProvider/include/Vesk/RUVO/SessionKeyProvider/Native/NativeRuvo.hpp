/*
 * Groups a shared reference to the library with the two functions taken from it, so the library
 * object stays alive as long as the pointers are held.
 */
#pragma once
// The exports of libruvo-session-key-provider that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_session_key_provider.h"

namespace Vesk::RUVO::SessionKeyProvider::Native {

struct NativeRuvo {
    static constexpr const char* SessionKeyProviderDllImportName = "libruvo-session-key-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    // The type follows the C declaration, and the pointer stays null until assigned.
    decltype(&::ruvo_session_key_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_session_key_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::SessionKeyProvider::Native
