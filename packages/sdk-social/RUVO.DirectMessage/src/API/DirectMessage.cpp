#include "Vesk/RUVO/DirectMessage/API/DirectMessage.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::DirectMessage {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(DirectMessageDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_direct_message_instantiate)>("ruvo_direct_message_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_direct_message_free)>("ruvo_direct_message_free");
    return native;
}

namespace API {

DirectMessage::DirectMessage(const Module logger, const Module sessionKeyProvider, const Module urlProvider,
                             const Module http, const Module timer, const Module veskHttpHeadersModule,
                             const Module taskQueue, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    using ModuleApiBase::NativeInstanceOf;
    DirectMessageModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(urlProvider),
                            NativeInstanceOf(http), NativeInstanceOf(timer), NativeInstanceOf(veskHttpHeadersModule),
                            NativeInstanceOf(taskQueue));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<DirectMessageModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("DirectMessage");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void DirectMessage::SetEnabled(const bool enabled) {
    ThrowIfDisposed("DirectMessage");
    nativeInstance_.api.set_enabled(nativeInstance_.state, enabled ? 1 : 0);
}

bool DirectMessage::IsEnabled() {
    ThrowIfDisposed("DirectMessage");
    return nativeInstance_.api.is_enabled(nativeInstance_.state) != 0;
}

std::int64_t DirectMessage::Subscribe(const std::int64_t type, DirectMessageMessageCallback callback,
                                      HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("DirectMessage");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoDirectMessageApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const std::optional<Data::DirectMessageMessage>&>(arguments.at(0)));
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe(nativeInstance_.state, type, &RuvoDirectMessageApiSubscribeCallback,
                                         Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

bool DirectMessage::Unsubscribe(const std::int64_t listenerId) {
    ThrowIfDisposed("DirectMessage");
    return nativeInstance_.api.unsubscribe(nativeInstance_.state, listenerId) != 0;
}

void DirectMessage::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<DirectMessageModule*>(NativeInstancePtr())); }

void DirectMessage::RuvoDirectMessageApiSubscribeCallback(const Marshaling_C_API_DirectMessageMessage* const message,
                                                          void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "DirectMessage.RuvoDirectMessageApiSubscribeCallback", userData, RuvoDirectMessageApiSubscribeCallbackId, [&] {
            return std::vector<std::any>{
                std::any(Data::DirectMessageMessage::MarshalingReader::GetInstance(Marshaling::ToAddress(message)))};
        });
}

}  // namespace API

}  // namespace Vesk::RUVO::DirectMessage
