#include "Vesk/RUVO/Breadcrumb/API/Breadcrumb.hpp"

#include <any>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Breadcrumb {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(BreadcrumbDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_breadcrumb_instantiate)>("ruvo_breadcrumb_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_breadcrumb_free)>("ruvo_breadcrumb_free");
    return native;
}

namespace API {

Breadcrumb::Breadcrumb(const ModuleApiBase::IRuvoModule* const logger,
                       std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    BreadcrumbModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<BreadcrumbModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("Breadcrumb");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void Breadcrumb::ReportError(const std::string& message) {
    ThrowIfDisposed("Breadcrumb");
    nativeInstance_.api.report_error(nativeInstance_.state, message.c_str());
}

std::int64_t Breadcrumb::Subscribe(
    Data::BreadcrumbCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("Breadcrumb");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoBreadcrumbApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const std::optional<std::string>&>(arguments.at(0)).value_or(std::string()));
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe(
        nativeInstance_.state, &RuvoBreadcrumbApiSubscribeCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

bool Breadcrumb::Unsubscribe(const std::int64_t id) {
    ThrowIfDisposed("Breadcrumb");
    return Marshaling::BlittableBoolean::FromByte(nativeInstance_.api.unsubscribe(nativeInstance_.state, id)).Value();
}

void Breadcrumb::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<BreadcrumbModule*>(NativeInstancePtr()));
}

void Breadcrumb::RuvoBreadcrumbApiSubscribeCallback(const char* const message, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "Breadcrumb.RuvoBreadcrumbApiSubscribeCallback", userData, RuvoBreadcrumbApiSubscribeCallbackId, [message] {
            // Copied now: the library's text lives only for this call.
            const std::optional<std::string> text = message != nullptr ? std::optional<std::string>(message) : std::nullopt;
            return std::vector<std::any>{std::any(text)};
        });
}

}  // namespace API

}  // namespace Vesk::RUVO::Breadcrumb
