#pragma once
// The exports of libruvo-time that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_time.h"

namespace Vesk::RUVO::Time::Native {

struct NativeRuvo {
    static constexpr const char* TimeDllImportName = "libruvo-time";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_time_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_time_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Time::Native
