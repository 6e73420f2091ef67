#include "Vesk/RUVO/IdentityViewsController/API/IdentityViewsController.hpp"

#include <any>
#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::IdentityViewsController {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(IdentityViewsControllerDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_identity_views_controller_instantiate)>("ruvo_identity_views_controller_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_identity_views_controller_free)>("ruvo_identity_views_controller_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "IdentityViewsController";

[[maybe_unused]] void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

// Reads the block at the address the library returned; none throws the module's text.
template <typename Block>
Block ReadBlock(Block* instance) {
    const auto block = Marshaling::IntPtrExtensions::AsStruct<Block>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    return *block;
}

}  // namespace

}  // namespace API

std::int32_t Data::IdentityViewsControllerConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(IdentityViewsPath);
    return hash.Value();
}

Marshaling_C_API_IdentityViewsControllerConfig Data::IdentityViewsControllerConfig::Writer::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_IdentityViewsControllerConfig>(&source);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(
        Marshaling_C_API_IdentityViewsControllerConfig{
            static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source.IdentityViewsPath)))},
        address);
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_IdentityViewsControllerConfig>(address);
}

namespace API {

IdentityViewsController::IdentityViewsController(Dependency logger, Dependency rootDirProvider, Dependency fileSystem,
                                                 Dependency popupWebview, Dependency identityEmailPassword,
                                                 Dependency identity, Dependency privacyAndSecurity,
                                                 Dependency deviceInfo, Dependency urlLauncher, Dependency downloader,
                                                 Dependency namedEvents, const std::int32_t veskAppId,
                                                 const Data::IdentityViewsControllerConfig* config,
                                                 DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    if (config == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    // The path text goes with the allocator as soon as instantiate returns.
    Marshaling::MultiLevelStructAllocator allocator;
    const auto nativeConfig = config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    IdentityViewsControllerModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(popupWebview), NativeInstanceOf(identityEmailPassword), NativeInstanceOf(identity),
        NativeInstanceOf(privacyAndSecurity), NativeInstanceOf(deviceInfo), NativeInstanceOf(urlLauncher),
        NativeInstanceOf(downloader), NativeInstanceOf(namedEvents), veskAppId, nativeConfig);
    allocator.Dispose();
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

void IdentityViewsController::Load() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.load(nativeInstance_.state);
}

void IdentityViewsController::LoadAndShow() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.load_and_show(nativeInstance_.state);
}

std::int64_t IdentityViewsController::SubscribeToLoadWebview(Data::IdentityLoadedViewCallback callback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallbackId, Boxed(std::move(callback)), dispatcher);
    return nativeInstance_.api.subscribe_to_load_webview(nativeInstance_.state, &RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback, UserData(nativeAllocationsHandler));
}

void IdentityViewsController::UnsubscribeToLoadWebview(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_load_webview(nativeInstance_.state, callbackHandle);
}

bool IdentityViewsController::Show() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.show(nativeInstance_.state) != 0;
}

Data::IdentityViewsViewIdentityViewResult IdentityViewsController::ShowView(const Data::IdentityViewsIdentityViewId viewId) {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::IdentityViewsViewIdentityViewResult>(nativeInstance_.api.show_view(nativeInstance_.state, static_cast<std::int32_t>(viewId)));
}

void IdentityViewsController::Hide() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.hide(nativeInstance_.state);
}

void IdentityViewsController::Unload() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unload(nativeInstance_.state);
}

bool IdentityViewsController::IsVisible() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.is_visible(nativeInstance_.state) != 0;
}

bool IdentityViewsController::IsReady() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.is_ready(nativeInstance_.state) != 0;
}

Data::IdentityViewsWebviewStatus IdentityViewsController::GetWebviewStatusDebug() {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::IdentityViewsWebviewStatus>(nativeInstance_.api.get_webview_status_debug(nativeInstance_.state));
}

std::int64_t IdentityViewsController::SubscribeToViewEvent(Data::IdentityViewsViewEventCallback callback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoIdentityViewsControllerApiSubscribeToViewEventCallbackId, Boxed(std::move(callback)), dispatcher);
    return nativeInstance_.api.subscribe_to_view_event(nativeInstance_.state, &RuvoIdentityViewsControllerApiSubscribeToViewEventCallback, UserData(nativeAllocationsHandler));
}

void IdentityViewsController::UnsubscribeToViewEvent(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_view_event(nativeInstance_.state, callbackHandle);
}

std::int64_t IdentityViewsController::SubscribeToProcessNamedEventResult(Data::IdentityViewsProcessNamedEventResultCallback callback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallbackId, Boxed(std::move(callback)), dispatcher);
    return nativeInstance_.api.subscribe_to_process_named_event_result(nativeInstance_.state, &RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback, UserData(nativeAllocationsHandler));
}

void IdentityViewsController::UnsubscribeToProcessNamedEventResult(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_process_named_event_result(nativeInstance_.state, callbackHandle);
}

// The value is taken before the handler is looked up.
void IdentityViewsController::RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback(const std::int32_t status, void* const userData) noexcept {
    RunCallbackEntry("IdentityViewsController.RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback", userData, RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::IdentityViewsWebviewStatus>(status))}; });
}

void IdentityViewsController::RuvoIdentityViewsControllerApiSubscribeToViewEventCallback(const std::int32_t viewEvent, void* const userData) noexcept {
    RunCallbackEntry("IdentityViewsController.RuvoIdentityViewsControllerApiSubscribeToViewEventCallback", userData, RuvoIdentityViewsControllerApiSubscribeToViewEventCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::IdentityViewsViewEvent>(viewEvent))}; });
}

void IdentityViewsController::RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback(const std::int32_t result, void* const userData) noexcept {
    RunCallbackEntry("IdentityViewsController.RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback", userData, RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::IdentityViewsViewIdentityViewResult>(result))}; });
}

void IdentityViewsController::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<IdentityViewsControllerModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::IdentityViewsController
