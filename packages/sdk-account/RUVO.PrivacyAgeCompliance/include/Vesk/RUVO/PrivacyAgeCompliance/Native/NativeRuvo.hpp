/*
 * Groups the loaded library with typed pointers to its instantiate and free functions, which stay
 * null until they are set.
 */
#pragma once
// The exports of libruvo-privacy-age-compliance that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_privacy_age_compliance.h"

namespace Vesk::RUVO::PrivacyAgeCompliance::Native {

struct NativeRuvo {
    static constexpr const char* PrivacyAgeComplianceDllImportName = "libruvo-privacy-age-compliance";

    // Keep this with the pointers: they are usable only while the library is loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_privacy_age_compliance_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_privacy_age_compliance_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::PrivacyAgeCompliance::Native
