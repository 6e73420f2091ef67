#pragma once
// The exports of libruvo-timer that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_timer.h"

namespace Vesk::RUVO::Timer::Native {

struct NativeRuvo {
    static constexpr const char* TimerDllImportName = "libruvo-timer";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_timer_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_timer_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Timer::Native
