/*
 * Keeps the handle of the tracking-id library together with its instantiate and free pointers, so
 * whoever holds a copy of the struct also shares ownership of the library handle.
 */
#pragma once
// The exports of libruvo-tracking-id-provider that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_tracking_id_provider.h"

namespace Vesk::RUVO::TrackingIdProvider::Native {

struct NativeRuvo {
    static constexpr const char* TrackingIdProviderDllImportName = "libruvo-tracking-id-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_tracking_id_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_tracking_id_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::TrackingIdProvider::Native
