/*
 * Refuses to construct the forced game update module and keeps the registration path beside it. On
 * that path RegisterCallback stores the boxed callback in a new handler and gives the library the
 * handler's address as user data. The static callback passes that address on with the same
 * callback id and the redirect URL as its one argument.
 */
#include "Vesk/RUVO/ForcedGameUpdate/API/ForcedGameUpdate.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::ForcedGameUpdate::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

ForcedGameUpdate::ForcedGameUpdate(Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency,
                                   Dependency, Dependency, const std::optional<std::string>&, DispatcherPtr) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

// Unreachable in this build (no instance exists); kept in the shape of the other modules.
std::int64_t ForcedGameUpdate::RegisterCallback(Data::ForcedGameUpdateCallback callback, HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher) {
    // A dispatcher given for this call wins; the one held by the instance is used when it is null.
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    // The handler has to exist before the native call, because its address is the user data passed
    // there.
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoForcedGameUpdateApiRegisterCallbackCallbackId,
                                               ModuleApiBase::Callbacks::Boxed(std::move(callback)), dispatcher);
    return nativeInstance_.api.register_callback(
        nativeInstance_.state, &RuvoForcedGameUpdateApiRegisterCallbackCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void ForcedGameUpdate::RuvoForcedGameUpdateApiRegisterCallbackCallback(const char* const redirectUrl,
                                                                       void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "ForcedGameUpdate.RuvoForcedGameUpdateApiRegisterCallbackCallback", userData,
        RuvoForcedGameUpdateApiRegisterCallbackCallbackId, [&] {
            // The URL is converted inside the lambda, so the conversion runs under
            // RunCallbackEntry. An exception that left this noexcept function would end the
            // process.
            return std::vector<std::any>{std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(redirectUrl)))};
        });
}

}  // namespace Vesk::RUVO::ForcedGameUpdate::API
