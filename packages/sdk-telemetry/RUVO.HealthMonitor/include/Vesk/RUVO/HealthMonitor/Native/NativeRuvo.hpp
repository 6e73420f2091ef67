/*
 * Keeps the loaded library together with its two typed entry points, which Load returns as one
 * value.
 */
#pragma once
// The exports of libruvo-health-monitor that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_health_monitor.h"

namespace Vesk::RUVO::HealthMonitor::Native {

struct NativeRuvo {
    static constexpr const char* HealthMonitorDllImportName = "libruvo-health-monitor";

    // Function pointers into a library are usable only while it stays loaded, so the owner is
    // stored beside them.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_health_monitor_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_health_monitor_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::HealthMonitor::Native
