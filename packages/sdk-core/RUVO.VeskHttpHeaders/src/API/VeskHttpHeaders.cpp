#include "Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::VeskHttpHeaders {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(VeskHttpHeadersDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_vesk_http_headers_instantiate)>("ruvo_vesk_http_headers_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_vesk_http_headers_free)>("ruvo_vesk_http_headers_free");
    return native;
}

namespace API {

VeskHttpHeaders::VeskHttpHeaders(const ModuleApiBase::IRuvoModule* const logger,
                                 const ModuleApiBase::IRuvoModule* const deviceInfo, const std::int32_t veskAppId,
                                 const std::string& appVersion, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    VeskHttpHeadersModule* const instance = native_.Instantiate(
        ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(deviceInfo), veskAppId, appVersion.c_str());
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<VeskHttpHeadersModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("VeskHttpHeaders");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

bool VeskHttpHeaders::GetHeaders(VeskHttpHeadersGetHeadersCallback callback, HandlerPtr& nativeAllocationsHandler,
                                 DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("VeskHttpHeaders");
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoVeskHttpHeadersApiGetHeadersCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const std::optional<std::string>&>(arguments.at(0)),
                     std::any_cast<const std::optional<std::string>&>(arguments.at(1)));
        },
        dispatcher);
    return nativeInstance_.api.get_headers(nativeInstance_.state, &RuvoVeskHttpHeadersApiGetHeadersCallback,
                                           Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler))) != 0;
}

bool VeskHttpHeaders::SetHeader(const std::optional<std::string>& key, const std::optional<std::string>& value) {
    ThrowIfDisposed("VeskHttpHeaders");
    return nativeInstance_.api.set_header(nativeInstance_.state, key ? key->c_str() : nullptr,
                                          value ? value->c_str() : nullptr) != 0;
}

void VeskHttpHeaders::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<VeskHttpHeadersModule*>(NativeInstancePtr()));
}

void VeskHttpHeaders::RuvoVeskHttpHeadersApiGetHeadersCallback(const char* const key, const char* const value,
                                                               void* const userData) noexcept {
    // The whole entry is guarded: copying the texts, the lookup and the dispatch.
    try {
        std::optional<std::string> keyText = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(key));
        std::optional<std::string> valueText = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(value));
        ModuleApiBase::Callbacks::RunCallbackEntry(
            "VeskHttpHeaders.RuvoVeskHttpHeadersApiGetHeadersCallback", userData,
            RuvoVeskHttpHeadersApiGetHeadersCallbackId,
            [&] { return std::vector<std::any>{std::any(std::move(keyText)), std::any(std::move(valueText))}; });
    } catch (...) {
        NativeAllocationsManager::OnCallbackException(std::current_exception(),
                                                      "VeskHttpHeaders.RuvoVeskHttpHeadersApiGetHeadersCallback");
    }
}

}  // namespace API

}  // namespace Vesk::RUVO::VeskHttpHeaders
