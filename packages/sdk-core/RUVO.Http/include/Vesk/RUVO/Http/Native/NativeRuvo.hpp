#pragma once
// The exports of libruvo-http that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_http.h"

namespace Vesk::RUVO::Http::Native {

struct NativeRuvo {
    static constexpr const char* HttpDllImportName = "libruvo-http";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_http_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_http_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Http::Native
