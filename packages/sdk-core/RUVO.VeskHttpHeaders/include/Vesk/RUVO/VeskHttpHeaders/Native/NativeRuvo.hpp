/*
 * Keeps the loaded library next to the typed pointers to its instantiate and free functions.
 */
#pragma once
// The exports of libruvo-vesk-http-headers that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_vesk_http_headers.h"

namespace Vesk::RUVO::VeskHttpHeaders::Native {

struct NativeRuvo {
    static constexpr const char* VeskHttpHeadersDllImportName = "libruvo-vesk-http-headers";

    // Shared ownership; a function pointer taken from the library must not be used after it is
    // unloaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_vesk_http_headers_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_vesk_http_headers_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::VeskHttpHeaders::Native
