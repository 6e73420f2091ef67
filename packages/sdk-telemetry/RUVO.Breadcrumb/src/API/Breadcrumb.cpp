/*
 * Forwards error reports and subscriptions to the breadcrumb library and brings its messages back.
 * Subscribe wraps the typed callback in one that unpacks a std::any vector, and the static entry
 * supplies the value to unpack.
 */
#include "Vesk/RUVO/Breadcrumb/API/Breadcrumb.hpp"

#include <any>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "ruvo_breadcrumb.h"

namespace Vesk::RUVO::Breadcrumb::API {

// Stops the build if the block's size changes, before a field could be read at a wrong offset.
static_assert(sizeof(BreadcrumbModule) == 40);

Breadcrumb::Breadcrumb(const ModuleApiBase::IRuvoModule* const logger, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Instantiate<decltype(&::ruvo_breadcrumb_instantiate)>(ModuleApiBase::NativeInstanceOf(logger));
}

void Breadcrumb::ReportError(const std::string& message) {
    const auto native = Native();
    // The text ends at its first zero byte: a message holding "ab", a zero and "cd" arrives as
    // "ab".
    native.api.report_error(native.state, message.c_str());
}

std::int64_t Breadcrumb::Subscribe(Data::BreadcrumbCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoBreadcrumbApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // The cast must name exactly the type the static entry's lambda returns, or it throws
            // std::bad_any_cast. A null text travels as nullopt and becomes "" here.
            callback(
                std::any_cast<const std::optional<std::string>&>(arguments.at(0)).value_or(std::string()));
        },
        std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe(native.state, &RuvoBreadcrumbApiSubscribeCallback, userData);
        });
}

bool Breadcrumb::Unsubscribe(const std::int64_t id) {
    const auto native = Native();
    return ModuleApiBase::Marshaling::BlittableBoolean::FromByte(native.api.unsubscribe(native.state, id))
        .Value();
}

void Breadcrumb::RuvoBreadcrumbApiSubscribeCallback(const char* const message,
                                                    void* const userData) noexcept {
    Deliver("Breadcrumb.RuvoBreadcrumbApiSubscribeCallback", userData, RuvoBreadcrumbApiSubscribeCallbackId,
            [message] {
                // Copied now: the library's text lives only for this call.
                return message != nullptr ? std::optional<std::string>(message) : std::nullopt;
            });
}

}  // namespace Vesk::RUVO::Breadcrumb::API
