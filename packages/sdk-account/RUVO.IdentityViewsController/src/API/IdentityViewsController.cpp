/*
 * Implements the account view module by passing each call to a C function table and turning plain
 * integers into booleans and enumerations. Construction comes first: the configuration is laid out
 * in native memory, passed with the module pointers to the library's instantiate function, and
 * released again. Each subscription stores a boxed callback under an id and registers a static
 * function with the library. When an event arrives, that function passes the user data, the same
 * id and a conversion to Deliver, which leads to the stored callback.
 */
#include "Vesk/RUVO/IdentityViewsController/API/IdentityViewsController.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_identity_views_controller.h"

namespace Vesk::RUVO::IdentityViewsController {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

// The record holds a single text pointer, so it is 8 bytes with 64-bit pointers. The build stops
// here if the C header gains a field that the writer below doesn't fill, or if pointers have
// another size.
static_assert(sizeof(Marshaling_C_API_IdentityViewsControllerConfig) == 8);

// Hashes the one field that equality compares, so equal configurations get equal hashes. A field
// added to the struct has to be added here too.
std::int32_t Data::IdentityViewsControllerConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(IdentityViewsPath);
    return hash.Value();
}

// Builds the C record in the allocator's memory and returns it by value. The copy still holds the
// pointer to the path text, so it may be used only until the allocator is disposed.
Marshaling_C_API_IdentityViewsControllerConfig
Data::IdentityViewsControllerConfig::Writer::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    // Space is reserved first, with the address of the source as the key by which the record is
    // found again after allocation.
    allocator.CalculateBufferSection<Marshaling_C_API_IdentityViewsControllerConfig>(&source);
    allocator.Alloc();
    // Must come after Alloc, and with the same key as the reservation.
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(
        Marshaling_C_API_IdentityViewsControllerConfig{
            static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source.IdentityViewsPath)))},
        address);
    // Reads back what was just written, so the caller gets an ordinary value to pass to
    // instantiate.
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_IdentityViewsControllerConfig>(address);
}

namespace API {

// The module parameters all have one type, so a swapped pair compiles unnoticed; the order has to
// match both the descriptor and the native function. The application id and the configuration
// follow the eleven module pointers.
IdentityViewsController::IdentityViewsController(Dependency logger, Dependency rootDirProvider,
                                                 Dependency fileSystem, Dependency popupWebview,
                                                 Dependency identityEmailPassword, Dependency identity,
                                                 Dependency privacyAndSecurity, Dependency deviceInfo,
                                                 Dependency urlLauncher, Dependency downloader,
                                                 Dependency namedEvents, const std::int32_t veskAppId,
                                                 const Data::IdentityViewsControllerConfig* config,
                                                 DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // Tested before anything is dereferenced or allocated. The base class is already built at this
    // point, but no native instance exists yet.
    if (config == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    // The path text goes with the allocator as soon as instantiate returns.
    Marshaling::MultiLevelStructAllocator allocator;
    // The temporary writer refers to the caller's configuration and is gone after this line; the
    // record's text stays in the allocator, which is declared outside for that reason.
    const auto nativeConfig = config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    Instantiate<decltype(&::ruvo_identity_views_controller_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(popupWebview), NativeInstanceOf(identityEmailPassword), NativeInstanceOf(identity),
        NativeInstanceOf(privacyAndSecurity), NativeInstanceOf(deviceInfo), NativeInstanceOf(urlLauncher),
        NativeInstanceOf(downloader), NativeInstanceOf(namedEvents), veskAppId, nativeConfig);
    // Only after instantiate has returned, because the record passed to it points into this
    // memory.
    allocator.Dispose();
}

// Starts loading without returning a status. Progress is available through SubscribeToLoadWebview,
// IsReady or GetWebviewStatusDebug.
void IdentityViewsController::Load() {
    const auto native = Native();
    native.api.load(native.state);
}

// A single native call, not Load followed by Show, so the library itself decides when the view
// appears.
void IdentityViewsController::LoadAndShow() {
    const auto native = Native();
    native.api.load_and_show(native.state);
}

// Stores the callback, registers the static function and returns the library's handle, which
// belongs to UnsubscribeToLoadWebview.
std::int64_t IdentityViewsController::SubscribeToLoadWebview(Data::IdentityLoadedViewCallback callback,
                                                             HandlerPtr& nativeAllocationsHandler,
                                                             DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallbackId,
        Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // The lambda has no captures; the user data it receives is what the library later
            // gives back to the static function.
            return native.api.subscribe_to_load_webview(
                native.state, &RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback, userData);
        });
}

// Ends the native registration only; the handler pointer from the subscription is not changed
// here.
void IdentityViewsController::UnsubscribeToLoadWebview(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_load_webview(native.state, callbackHandle);
}

bool IdentityViewsController::Show() {
    const auto native = Native();
    // Any nonzero answer counts as true: 1 and 2 both give true, and 0 gives false.
    return native.api.show(native.state) != 0;
}

// Sends the view's number and casts the answer: for LOGIN the library receives 1, and an answer of
// 1 comes back as the BUSY result. Here 0 is success, the opposite of Show, where 0 is false.
Data::IdentityViewsViewIdentityViewResult IdentityViewsController::ShowView(
    const Data::IdentityViewsIdentityViewId viewId) {
    const auto native = Native();
    return static_cast<Data::IdentityViewsViewIdentityViewResult>(
        native.api.show_view(native.state, static_cast<std::int32_t>(viewId)));
}

void IdentityViewsController::Hide() {
    const auto native = Native();
    native.api.hide(native.state);
}

// A separate native call from Hide, so hiding the view doesn't by itself ask for an unload.
void IdentityViewsController::Unload() {
    const auto native = Native();
    native.api.unload(native.state);
}

bool IdentityViewsController::IsVisible() {
    const auto native = Native();
    return native.api.is_visible(native.state) != 0;
}

// Asks the library every time; nothing is cached on this side, so the answer may differ from one
// call to the next.
bool IdentityViewsController::IsReady() {
    const auto native = Native();
    return native.api.is_ready(native.state) != 0;
}

// Returns the same enumeration that load subscribers receive, which lets a caller poll instead of
// subscribing.
Data::IdentityViewsWebviewStatus IdentityViewsController::GetWebviewStatusDebug() {
    const auto native = Native();
    return static_cast<Data::IdentityViewsWebviewStatus>(native.api.get_webview_status_debug(native.state));
}

// Reports view events only; load progress arrives through its own subscription with another id.
std::int64_t IdentityViewsController::SubscribeToViewEvent(Data::IdentityViewsViewEventCallback callback,
                                                           HandlerPtr& nativeAllocationsHandler,
                                                           DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoIdentityViewsControllerApiSubscribeToViewEventCallbackId,
        Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe_to_view_event(
                native.state, &RuvoIdentityViewsControllerApiSubscribeToViewEventCallback, userData);
        });
}

// Expects a handle from SubscribeToViewEvent. Handles are plain integers, so one from another kind
// of subscription would compile as well.
void IdentityViewsController::UnsubscribeToViewEvent(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_view_event(native.state, callbackHandle);
}

// Delivers a result of the same type as ShowView's, but for named events and by callback.
std::int64_t IdentityViewsController::SubscribeToProcessNamedEventResult(
    Data::IdentityViewsProcessNamedEventResultCallback callback, HandlerPtr& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallbackId,
        Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe_to_process_named_event_result(
                native.state, &RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback,
                userData);
        });
}

void IdentityViewsController::UnsubscribeToProcessNamedEventResult(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_process_named_event_result(native.state, callbackHandle);
}

// Each value is converted only once a callback is found for it.
void IdentityViewsController::RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback(
    const std::int32_t status, void* const userData) noexcept {
    // The lambda refers to this function's parameter, so it can be used only until the function
    // returns. A status of 4, for example, becomes HTML_READY.
    Deliver("IdentityViewsController.RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback", userData,
            RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallbackId,
            [&] { return static_cast<Data::IdentityViewsWebviewStatus>(status); });
}

// An event number of 1 becomes VIEW_HIDE; a number without an enumerator is passed on unchanged.
void IdentityViewsController::RuvoIdentityViewsControllerApiSubscribeToViewEventCallback(
    const std::int32_t viewEvent, void* const userData) noexcept {
    Deliver("IdentityViewsController.RuvoIdentityViewsControllerApiSubscribeToViewEventCallback", userData,
            RuvoIdentityViewsControllerApiSubscribeToViewEventCallbackId,
            [&] { return static_cast<Data::IdentityViewsViewEvent>(viewEvent); });
}

// An exception that escaped would end the process because of noexcept, so it can't reach the
// library.
void IdentityViewsController::RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback(
    const std::int32_t result, void* const userData) noexcept {
    Deliver(
        "IdentityViewsController.RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback",
        userData, RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallbackId,
        [&] { return static_cast<Data::IdentityViewsViewIdentityViewResult>(result); });
}

}  // namespace API

}  // namespace Vesk::RUVO::IdentityViewsController
