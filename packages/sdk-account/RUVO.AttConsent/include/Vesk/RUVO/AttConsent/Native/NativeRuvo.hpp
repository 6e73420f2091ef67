/*
 * Bundles the library handle with its create and free entry points, typed from the C header.
 */
#pragma once
// The exports of libruvo-att-consent that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_att_consent.h"

namespace Vesk::RUVO::AttConsent::Native {

struct NativeRuvo {
    static constexpr const char* AttConsentDllImportName = "libruvo-att-consent";

    // Function pointers into a library hold only while it stays loaded, so each copy carries the
    // handle.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_att_consent_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_att_consent_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AttConsent::Native
