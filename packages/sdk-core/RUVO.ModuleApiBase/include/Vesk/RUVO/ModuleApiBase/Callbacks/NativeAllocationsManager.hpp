#pragma once
// The process-wide registry of pending native requests: user data from native code (a
// handler id) leads back to the request's handler. Registry faults are logged at error
// level on the engine log and never thrown; any thread may use it.
//
// Ids are random 32-bit values, never -1 or 0 (the invalid id and the user data of a
// failed registration): such a draw counts as a failed try, as a collision does.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

class NativeAllocationsManager {
public:
    using HandlerPtr = std::shared_ptr<NativeAllocationsHandler>;
    using IdSource = std::function<std::int32_t()>;

    static void SetCallbackExceptionExitHandler(CallbackExceptionExitHandler hook);
    static void ClearCallbackExceptionExitHandler();
    // The failure path of every callback entry: logs, then hands the exception to the exit
    // hook; without one, or when the hook throws, the process ends ("Application now terminates.").
    static void OnCallbackException(std::exception_ptr exception, const std::string& debugInfo) noexcept;

    // A handler registered under a fresh id; after 3 failed tries, an unregistered one with id -1.
    static HandlerPtr CreateHandler();
    // The handler under the low 32 bits of `address`, or a new unregistered one with id -1.
    static HandlerPtr GetHandler(std::intptr_t address);
    static void RegisterCallback(const HandlerPtr& handler, std::int32_t callbackId, ActionMultiParams callback,
                                 std::shared_ptr<Threading::IThreadDispatcher> dispatcher);
    static ActionMultiParams GetCallback(const HandlerPtr& handler, std::int32_t callbackId);
    static std::shared_ptr<Threading::IThreadDispatcher> GetThreadDispatcher(const HandlerPtr& handler,
                                                                            std::int32_t callbackId);
    // The user data for a registered handler; 0 (logged) otherwise.
    static std::intptr_t GetAddress(const HandlerPtr& handler);
    // Removes the registration under the handler's id when it is this handler.
    static void RemoveHandler(const NativeAllocationsHandler& handler);
    // SDK shut-down: empties every registered handler and the registry.
    static void ClearAll();

    // Where ids are drawn from; empty restores the default (the XOR of a random GUID's
    // four 32-bit words). Tests use it to force collisions.
    static void SetIdSource(IdSource source);
    static std::size_t RegisteredCount();

private:
    static bool IsValid(const HandlerPtr& handler);
};

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
