/*
 * Pairs the loaded library with typed pointers to its instantiate and free exports, the types
 * being taken from the C header by decltype so that they follow its signatures.
 */
#pragma once
// The exports of libruvo-terms-of-use-views that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_terms_of_use_views.h"

namespace Vesk::RUVO::TermsOfUseViews::Native {

struct NativeRuvo {
    static constexpr const char* TermsOfUseViewsDllImportName = "libruvo-terms-of-use-views";

    // The pointers below lead into this library's code, so they must not be called once it is
    // unloaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_terms_of_use_views_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_terms_of_use_views_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::TermsOfUseViews::Native
