/*
 * Ties the named-events library's handle to its instantiate and free pointers, which start as null
 * and take their exact types from the C header.
 */
#pragma once
// The exports of libruvo-named-events that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_named_events.h"

namespace Vesk::RUVO::NamedEvents::Native {

struct NativeRuvo {
    static constexpr const char* NamedEventsDllImportName = "libruvo-named-events";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_named_events_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_named_events_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::NamedEvents::Native
