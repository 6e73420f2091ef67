/*
 * Keeps the terms-of-use library's handle together with its typed create and free entry points.
 */
#pragma once
// The exports of libruvo-terms-of-use that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_terms_of_use.h"

namespace Vesk::RUVO::TermsOfUse::Native {

struct NativeRuvo {
    static constexpr const char* TermsOfUseDllImportName = "libruvo-terms-of-use";

    // Must live as long as the pointers below are used, since they point into the loaded library.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_terms_of_use_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_terms_of_use_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::TermsOfUse::Native
