/*
 * Groups the crash-reporter library handle with its instantiate and free functions, whose pointer
 * types come from the C header.
 */
#pragma once
// The exports of libruvo-crash-reporter that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_crash_reporter.h"

namespace Vesk::RUVO::CrashReporter::Native {

struct NativeRuvo {
    static constexpr const char* CrashReporterDllImportName = "libruvo-crash-reporter";

    // Kept beside the pointers because they can be called only while the library stays loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_crash_reporter_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_crash_reporter_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::CrashReporter::Native
