#pragma once
// The body of every static callback entry a binding hands to native code:
//   1. find the handler from the user data and the callback under this entry's id;
//   2. convert the native data now, while the native memory is valid (`convert` returns
//      the boxed argument array);
//   3. run the callback on its dispatcher, through the handler: once the handler's Dispose
//      has begun the callback no longer runs, and Dispose waits for one that is running.
// An exception from any step goes to OnCallbackException with `debugInfo`, once; nothing
// unwinds into native code.
#include <any>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

template <typename Convert>
void RunCallbackEntry(const char* debugInfo, void* userData, const std::int32_t callbackId,
                      Convert&& convert) noexcept {
    try {
        const auto handler = NativeAllocationsManager::GetHandler(reinterpret_cast<std::intptr_t>(userData));
        ActionMultiParams callback = NativeAllocationsManager::GetCallback(handler, callbackId);
        if (!callback) {
            return;
        }
        std::vector<std::any> arguments = std::forward<Convert>(convert)();
        const auto dispatcher = NativeAllocationsManager::GetThreadDispatcher(handler, callbackId);
        if (!dispatcher) {
            return;
        }
        dispatcher->Enqueue([handler, callback = std::move(callback), arguments = std::move(arguments),
                             name = std::string(debugInfo)] {
            try {
                handler->Invoke([&] { callback(arguments); });
            } catch (...) {
                NativeAllocationsManager::OnCallbackException(std::current_exception(), name);
            }
        });
    } catch (...) {
        NativeAllocationsManager::OnCallbackException(std::current_exception(), debugInfo);
    }
}

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
