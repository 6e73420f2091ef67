/*
 * Starts the help center library and opens its pages. The constructor passes ten native instances
 * with the app version, app id and build type. Show gives CallWithCallback the boxed callback and
 * a lambda, which goes through CallShow to marshal the context and call the library. When the
 * library calls back, RuvoHelpCenterApiShowCallback delivers under the id that Show registered.
 */
#include "Vesk/RUVO/HelpCenter/API/HelpCenter.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordWriting.hpp"
#include "ruvo_help_center.h"

namespace Vesk::RUVO::HelpCenter::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

namespace {

// The context lives in one buffer for the call only.
std::int64_t CallShow(const HelpCenterModule& native, const Data::HelpCenterPage page,
                      const Data::HelpCenterOptionalParams& optionalParams, void* const userData) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HelpCenterOptionalParams params = optionalParams.AllocAndMarshalToCApiStruct(allocator);
    // params is a copy of the struct, but its string and array pointers still lead into memory
    // held by the allocator, so Dispose has to wait until show has returned.
    const std::int64_t result = native.api.show(native.state, static_cast<std::int32_t>(page), params,
                                                &HelpCenter::RuvoHelpCenterApiShowCallback, userData);
    allocator.Dispose();
    return result;
}

}  // namespace

HelpCenter::HelpCenter(Dependency logger, Dependency rootDirProvider, Dependency fileSystem, Dependency popupWebview,
                       Dependency cuidProvider, Dependency sessionKeyProvider, Dependency signInSourceProvider,
                       Dependency tracking, Dependency trackingIdProvider, Dependency deviceInfo,
                       const std::optional<std::string>& appVersion, const std::int32_t veskAppId,
                       const Data::HelpCenterBuildType buildType, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // An absent app version crosses as a null pointer, while an empty one crosses as a pointer to
    // an empty string. The build type crosses as a 32-bit integer.
    Instantiate<decltype(&::ruvo_help_center_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(popupWebview), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(tracking), NativeInstanceOf(trackingIdProvider),
        NativeInstanceOf(deviceInfo), appVersion ? appVersion->c_str() : nullptr, veskAppId,
        static_cast<std::int32_t>(buildType));
}

std::int64_t HelpCenter::Show(const Data::HelpCenterPage page,
                              const std::shared_ptr<Data::HelpCenterOptionalParams>& optionalParams,
                              Data::HelpCenterCloseViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(nativeAllocationsHandler, RuvoHelpCenterApiShowCallbackId,
                            ModuleApiBase::Callbacks::Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                            [page, &optionalParams](const Block& native, void* const userData) {
                                // Tested inside the lambda because the interface promises that the
                                // handler is handed out before a null context throws; a test at
                                // the top of Show would throw too early.
                                if (!optionalParams) {
                                    Marshaling::ThrowNullReference();
                                }
                                return CallShow(native, page, *optionalParams, userData);
                            });
}

void HelpCenter::RuvoHelpCenterApiShowCallback(void* const userData) noexcept {
    // The close callback takes no arguments, so the lambda that would supply them is empty.
    Deliver("HelpCenter.RuvoHelpCenterApiShowCallback", userData, RuvoHelpCenterApiShowCallbackId, [] {});
}

}  // namespace Vesk::RUVO::HelpCenter::API
