/*
 * Forwards live-task calls to a table of native functions and turns the native callback back into
 * a C++ one. The constructor creates the native instance from nine other modules' instances; the
 * later calls fetch it through Native() and pass its state as the first argument.
 * RegisterHandlerLivetask ties a handler to a callback id and hands the library a static entry
 * point plus userData. When the library calls that entry point, Deliver receives the same id, the
 * userData and a lambda that converts the arguments.
 */
#include "Vesk/RUVO/Livetask/API/Livetask.hpp"

#include <any>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_livetask.h"

namespace Vesk::RUVO::Livetask::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

Livetask::Livetask(const Module logger, const Module session, const Module urlProvider, const Module http,
                   const Module timer, const Module headers, const Module jsonRpc, const Module tracking,
                   const Module taskQueue, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The arguments are positional and follow the parameter order of ruvo_livetask_instantiate.
    // The constructor's module parameters share one type, so swapping two of them would still
    // compile.
    Instantiate<decltype(&::ruvo_livetask_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(session), NativeInstanceOf(urlProvider), NativeInstanceOf(http),
        NativeInstanceOf(timer), NativeInstanceOf(headers), NativeInstanceOf(jsonRpc), NativeInstanceOf(tracking),
        NativeInstanceOf(taskQueue));
}

void Livetask::SetEnabled(const bool enabled) {
    const auto native = Native();
    native.api.set_enabled(native.state, enabled ? 1 : 0);
}

bool Livetask::IsEnabled() {
    const auto native = Native();
    return native.api.is_enabled(native.state) != 0;
}

void Livetask::FetchLivetaskMessages() {
    const auto native = Native();
    native.api.fetch_livetask_messages(native.state);
}

std::int64_t Livetask::RegisterHandlerLivetask(const std::optional<std::string>& taskName, LivetaskCallback handler,
                                               HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoLivetaskApiRegisterHandlerLivetaskHandlerId,
        [handler = std::move(handler)](const std::vector<std::any>& arguments) {
            // The cast needs exactly the vector type that the entry point's lambda returns;
            // changing one without the other gives std::bad_any_cast at run time.
            handler(std::any_cast<const std::vector<Data::LivetaskCallbackArgument>&>(arguments.at(0)));
        },
        std::move(callbackThreadDispatcher), [&taskName](const Block& native, void* const userData) {
            // An absent task name goes out as a null pointer, an empty one as a pointer to an
            // empty string. The pointer is borrowed from the caller's string, so it is good only
            // while that string lives.
            return native.api.register_handler_livetask(native.state, taskName ? taskName->c_str() : nullptr,
                                                        &RuvoLivetaskApiRegisterHandlerLivetaskHandler, userData);
        });
}

bool Livetask::UnregisterHandler(const std::int64_t handlerId) {
    const auto native = Native();
    return native.api.unregister_handler(native.state, handlerId) != 0;
}

void Livetask::RuvoLivetaskApiRegisterHandlerLivetaskHandler(const Marshaling_C_API_LivetaskCallbackArgument* const arguments,
                                                             const std::uint64_t argumentCount, void* const userData) noexcept {
    Deliver("Livetask.RuvoLivetaskApiRegisterHandlerLivetaskHandler", userData, RuvoLivetaskApiRegisterHandlerLivetaskHandlerId,
            [&] {
                constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
                // The length arrives as unsigned 64-bit but GetArray takes a signed 32-bit count:
                // 2147483647 passes, while 2147483648 throws, because the cast below would turn it
                // into -2147483648.
                if (argumentCount > max) {
                    throw Runtime::IndexOutOfRangeException("Array arguments is out of range. Length " +
                                                            std::to_string(argumentCount) + ", max length " +
                                                            std::to_string(max));
                }
                return Data::LivetaskCallbackArgument::MarshalingReader::GetArray(Marshaling::ToAddress(arguments),
                                                                                  static_cast<std::int32_t>(argumentCount));
            });
}

}  // namespace Vesk::RUVO::Livetask::API
