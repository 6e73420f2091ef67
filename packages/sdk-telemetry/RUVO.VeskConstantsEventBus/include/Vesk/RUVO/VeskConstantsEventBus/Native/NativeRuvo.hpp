/*
 * Bundles the event-bus library's handle with its instantiate and free pointers. Both are null in
 * a default-built struct, so they must be set before either is called.
 */
#pragma once
// The exports of libruvo-vesk-constants-event-bus that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_vesk_constants_event_bus.h"

namespace Vesk::RUVO::VeskConstantsEventBus::Native {

struct NativeRuvo {
    static constexpr const char* VeskConstantsEventBusDllImportName = "libruvo-vesk-constants-event-bus";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_vesk_constants_event_bus_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_vesk_constants_event_bus_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::VeskConstantsEventBus::Native
