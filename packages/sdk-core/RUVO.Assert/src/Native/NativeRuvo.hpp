#pragma once
// The exports of libruvo-assert that the binding calls. The library has no instance, so
// the binding loads it itself, once, instead of through the binding base.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_assert.h"

namespace Vesk::RUVO::Assert::Native {

struct NativeRuvo {
    static constexpr const char* AssertDllImportName = "libruvo-assert";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_assert_set_handler) SetHandler = nullptr;
    decltype(&::ruvo_assert) Report = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Assert::Native
