/*
 * Keeps the monitor library's handle beside its two entry points, because function pointers into a
 * shared library are usable only while it stays loaded.
 */
#pragma once
// The exports of libruvo-monitor that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_monitor.h"

namespace Vesk::RUVO::Monitor::Native {

struct NativeRuvo {
    static constexpr const char* MonitorDllImportName = "libruvo-monitor";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_monitor_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_monitor_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Monitor::Native
