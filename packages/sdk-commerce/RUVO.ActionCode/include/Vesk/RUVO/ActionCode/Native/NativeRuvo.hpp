/*
 * Keeps shared ownership of a native library next to two function pointers whose types come from
 * the C header, so a changed signature there changes them too; both start null.
 */
#pragma once
// The exports of libruvo-action-code that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_action_code.h"

namespace Vesk::RUVO::ActionCode::Native {

struct NativeRuvo {
    static constexpr const char* ActionCodeDllImportName = "libruvo-action-code";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_action_code_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_action_code_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::ActionCode::Native
