/*
 * Passes header reads and writes to the native library and carries its C callbacks back to C++
 * functions. GetHeaders wraps the caller's function in one that takes type-erased arguments, then
 * starts the native call with userData. The library calls the static function, which copies the
 * texts and hands them to Deliver under the same callback id. The tuple built there and the casts
 * in GetHeaders must agree in order and type. SetHeader needs no callback and calls the function
 * table directly.
 */
#include "Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp"

#include <any>
#include <tuple>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_vesk_http_headers.h"

namespace Vesk::RUVO::VeskHttpHeaders::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

VeskHttpHeaders::VeskHttpHeaders(const ModuleApiBase::IRuvoModule* const logger,
                                 const ModuleApiBase::IRuvoModule* const deviceInfo, const std::int32_t veskAppId,
                                 const std::string& appVersion, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Instantiate<decltype(&::ruvo_vesk_http_headers_instantiate)>(
        ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(deviceInfo), veskAppId, appVersion.c_str());
}

bool VeskHttpHeaders::GetHeaders(VeskHttpHeadersGetHeadersCallback callback, HandlerPtr& nativeAllocationsHandler,
                                 DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoVeskHttpHeadersApiGetHeadersCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // The casts must name the exact stored type, or std::any_cast throws bad_any_cast;
            // at() throws if an argument is missing.
            callback(std::any_cast<const std::optional<std::string>&>(arguments.at(0)),
                     std::any_cast<const std::optional<std::string>&>(arguments.at(1)));
        },
        std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // A result other than 0 counts as success and becomes true.
            return native.api.get_headers(native.state, &RuvoVeskHttpHeadersApiGetHeadersCallback, userData) != 0;
        });
}

bool VeskHttpHeaders::SetHeader(const std::optional<std::string>& key, const std::optional<std::string>& value) {
    const auto native = Native();
    // The pointers refer to the caller's strings, so those must stay alive during the call. An
    // absent optional becomes null, while an empty string is still a valid pointer to a zero byte.
    return native.api.set_header(native.state, key ? key->c_str() : nullptr, value ? value->c_str() : nullptr) != 0;
}

void VeskHttpHeaders::RuvoVeskHttpHeadersApiGetHeadersCallback(const char* const key, const char* const value,
                                                               void* const userData) noexcept {
    // The whole entry is guarded: copying the texts, the lookup and the dispatch.
    try {
        // Both texts become owned strings before delivery, so later steps do not depend on the
        // library's pointers.
        std::optional<std::string> keyText = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(key));
        std::optional<std::string> valueText = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(value));
        // The lambda moves the texts out, so it can supply them only once.
        Deliver("VeskHttpHeaders.RuvoVeskHttpHeadersApiGetHeadersCallback", userData,
                RuvoVeskHttpHeadersApiGetHeadersCallbackId,
                [&] { return std::make_tuple(std::move(keyText), std::move(valueText)); });
    } catch (...) {
        // The exception is handed on here because it must not unwind into the C caller.
        NativeAllocationsManager::OnCallbackException(std::current_exception(),
                                                      "VeskHttpHeaders.RuvoVeskHttpHeadersApiGetHeadersCallback");
    }
}

}  // namespace Vesk::RUVO::VeskHttpHeaders::API
