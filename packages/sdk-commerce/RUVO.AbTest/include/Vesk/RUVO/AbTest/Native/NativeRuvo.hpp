/*
 * Keeps the library handle beside two pointers typed from the C header; they start null and become
 * usable only once they have been set.
 */
#pragma once
// The exports of libruvo-ab-test that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_ab_test.h"

namespace Vesk::RUVO::AbTest::Native {

struct NativeRuvo {
    static constexpr const char* AbTestDllImportName = "libruvo-ab-test";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_ab_test_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_ab_test_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AbTest::Native
