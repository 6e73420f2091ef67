/*
 * Bundles the loaded library with the two exports that create and free a module instance; the
 * popup calls go through the instance's own function table instead.
 */
#pragma once
// The exports of libruvo-privacy-age-compliance-views that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_privacy_age_compliance_views.h"

namespace Vesk::RUVO::PrivacyAgeComplianceViews::Native {

struct NativeRuvo {
    static constexpr const char* PrivacyAgeComplianceViewsDllImportName = "libruvo-privacy-age-compliance-views";

    // Function pointers into a library are valid only while it stays loaded, so the owner travels
    // with them.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_privacy_age_compliance_views_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_privacy_age_compliance_views_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::Native
