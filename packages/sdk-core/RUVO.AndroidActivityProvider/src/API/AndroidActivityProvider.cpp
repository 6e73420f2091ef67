/*
 * Creates the native provider around an activity pointer and reads that pointer back through the
 * instance's function table.
 */
#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"

#include "ruvo_android_activity_provider.h"

namespace Vesk::RUVO::AndroidActivityProvider::API {

namespace Marshaling = ModuleApiBase::Marshaling;

static_assert(sizeof(AndroidActivityProviderModule) == 24);

AndroidActivityProvider::AndroidActivityProvider(const Logger::API::Logger* const logger,
                                                 const std::intptr_t activity) {
    // The integer handle becomes a pointer here; GetActivity makes the reverse conversion.
    Instantiate<decltype(&::ruvo_android_activity_provider_instantiate)>(
        ModuleApiBase::NativeInstanceOf(logger), Marshaling::ToPointer(activity));
}

std::intptr_t AndroidActivityProvider::GetActivity() {
    // One copy supplies both the table entry and the state it is called with.
    const auto native = Native();
    return Marshaling::ToAddress(native.api.get_activity(native.state));
}

}  // namespace Vesk::RUVO::AndroidActivityProvider::API
