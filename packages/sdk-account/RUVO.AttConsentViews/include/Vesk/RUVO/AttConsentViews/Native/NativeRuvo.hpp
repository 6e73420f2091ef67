/*
 * Bundles the views library's handle with its create and free entry points, typed from the C
 * header.
 */
#pragma once
// The exports of libruvo-att-consent-views that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_att_consent_views.h"

namespace Vesk::RUVO::AttConsentViews::Native {

struct NativeRuvo {
    static constexpr const char* AttConsentViewsDllImportName = "libruvo-att-consent-views";

    // Kept beside the pointers because they hold only while the library stays loaded; each copy
    // shares it.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_att_consent_views_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_att_consent_views_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AttConsentViews::Native
