#include "Vesk/RUVO/Livetask/API/Livetask.hpp"

#include <any>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Livetask {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(LivetaskDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_livetask_instantiate)>("ruvo_livetask_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_livetask_free)>("ruvo_livetask_free");
    return native;
}

namespace API {

Livetask::Livetask(const Module logger, const Module session, const Module urlProvider, const Module http,
                   const Module timer, const Module headers, const Module jsonRpc, const Module tracking,
                   const Module taskQueue, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    using ModuleApiBase::NativeInstanceOf;
    LivetaskModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(session), NativeInstanceOf(urlProvider), NativeInstanceOf(http),
        NativeInstanceOf(timer), NativeInstanceOf(headers), NativeInstanceOf(jsonRpc), NativeInstanceOf(tracking),
        NativeInstanceOf(taskQueue));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<LivetaskModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("Livetask");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void Livetask::SetEnabled(const bool enabled) {
    ThrowIfDisposed("Livetask");
    nativeInstance_.api.set_enabled(nativeInstance_.state, enabled ? 1 : 0);
}

bool Livetask::IsEnabled() {
    ThrowIfDisposed("Livetask");
    return nativeInstance_.api.is_enabled(nativeInstance_.state) != 0;
}

void Livetask::FetchLivetaskMessages() {
    ThrowIfDisposed("Livetask");
    nativeInstance_.api.fetch_livetask_messages(nativeInstance_.state);
}

std::int64_t Livetask::RegisterHandlerLivetask(const std::optional<std::string>& taskName, LivetaskCallback handler,
                                               HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("Livetask");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoLivetaskApiRegisterHandlerLivetaskHandlerId,
        [handler = std::move(handler)](const std::vector<std::any>& arguments) {
            handler(std::any_cast<const std::vector<Data::LivetaskCallbackArgument>&>(arguments.at(0)));
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.register_handler_livetask(
        nativeInstance_.state, taskName ? taskName->c_str() : nullptr, &RuvoLivetaskApiRegisterHandlerLivetaskHandler,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

bool Livetask::UnregisterHandler(const std::int64_t handlerId) {
    ThrowIfDisposed("Livetask");
    return nativeInstance_.api.unregister_handler(nativeInstance_.state, handlerId) != 0;
}

void Livetask::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<LivetaskModule*>(NativeInstancePtr())); }

void Livetask::RuvoLivetaskApiRegisterHandlerLivetaskHandler(const Marshaling_C_API_LivetaskCallbackArgument* const arguments,
                                                             const uint64_t argumentCount, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "Livetask.RuvoLivetaskApiRegisterHandlerLivetaskHandler", userData, RuvoLivetaskApiRegisterHandlerLivetaskHandlerId,
        [&] {
            constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
            if (argumentCount > max) {
                throw Runtime::IndexOutOfRangeException("Array arguments is out of range. Length " +
                                                        std::to_string(argumentCount) + ", max length " + std::to_string(max));
            }
            return std::vector<std::any>{std::any(Data::LivetaskCallbackArgument::MarshalingReader::GetArray(
                Marshaling::ToAddress(arguments), static_cast<std::int32_t>(argumentCount)))};
        });
}

}  // namespace API

}  // namespace Vesk::RUVO::Livetask
