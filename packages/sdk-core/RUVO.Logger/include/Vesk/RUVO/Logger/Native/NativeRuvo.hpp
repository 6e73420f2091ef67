#pragma once
// The exports of libruvo-logger that the binding calls, looked up once per load.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_logger.h"

namespace Vesk::RUVO::Logger::Native {

struct NativeRuvo {
    static constexpr const char* LoggerDllImportName = "libruvo-logger";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_logger_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_logger_free) Free = nullptr;

    // Throws DllNotFoundException or EntryPointNotFoundException.
    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Logger::Native
