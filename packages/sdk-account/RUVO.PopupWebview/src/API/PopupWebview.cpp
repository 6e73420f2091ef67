#include "Vesk/RUVO/PopupWebview/API/PopupWebview.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::PopupWebview {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(PopupWebviewDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_popup_webview_instantiate_android)>(
        "ruvo_popup_webview_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_popup_webview_free)>("ruvo_popup_webview_free");
    return native;
}

Native::NativeRuvoHost Native::NativeRuvoHost::Load() {
    NativeRuvoHost host;
    host.library = ModuleApiBase::Native::NativeLibrary::Load(NativeRuvo::PopupWebviewDllImportName);
    host.FrontPage = host.library->Symbol<decltype(&::ruvo_popup_webview_host_front_page)>(
        "ruvo_popup_webview_host_front_page");
    host.Press = host.library->Symbol<decltype(&::ruvo_popup_webview_host_press)>("ruvo_popup_webview_host_press");
    return host;
}

namespace API {

namespace {

constexpr const char* ModuleName = "PopupWebview";

// The C instance record of one call, laid out in an allocator made for the call.
class InstanceArgument {
public:
    explicit InstanceArgument(const Data::PopupWebviewInstance& instance) {
        allocator_.CalculateBufferSection<Marshaling_C_API_PopupWebviewInstance>(&instance);
        allocator_.Alloc();
        const Marshaling::NativeAddress address = allocator_.GetAddress(&instance);
        MemoryTransfer::Write(Marshaling_C_API_PopupWebviewInstance{Marshaling::ToPointer(instance.Impl)}, address);
        native_ = MemoryTransfer::Read<Marshaling_C_API_PopupWebviewInstance>(address);
    }
    const Marshaling_C_API_PopupWebviewInstance& Native() const { return native_; }

private:
    MultiLevelStructAllocator allocator_;
    Marshaling_C_API_PopupWebviewInstance native_{};
};

const char* Text(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

}  // namespace

PopupWebview::PopupWebview(Dependency logger, Dependency deviceInfo, Dependency tracking,
                           Dependency androidActivityProvider, Dependency breadcrumb,
                           const std::optional<std::string>& veskAppVersion, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    PopupWebviewModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(deviceInfo), NativeInstanceOf(tracking),
                            NativeInstanceOf(androidActivityProvider), NativeInstanceOf(breadcrumb), Text(veskAppVersion));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<PopupWebviewModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

DispatcherPtr PopupWebview::DispatcherOr(DispatcherPtr given) const {
    return given ? std::move(given) : callbackThreadDispatcher_;
}

std::optional<Data::PopupWebviewInstance> PopupWebview::CreateInstance() {
    ThrowIfDisposed(ModuleName);
    const auto native = Marshaling::IntPtrExtensions::AsStruct<Marshaling_C_API_PopupWebviewInstance>(
        Marshaling::ToAddress(nativeInstance_.api.create_instance(nativeInstance_.state)));
    if (!native) {
        return std::nullopt;
    }
    return Data::PopupWebviewInstance{Marshaling::ToAddress(native->impl)};
}

void PopupWebview::DeleteInstance(std::optional<Data::PopupWebviewInstance>& instance) {
    ThrowIfDisposed(ModuleName);
    if (!instance) {
        nativeInstance_.api.delete_instance(nativeInstance_.state, nullptr);
        return;
    }
    // A buffer of its own, read back after the call: what the library left in impl reaches the caller.
    MultiLevelStructAllocator allocator;
    allocator.CalculateBufferSection<Marshaling_C_API_PopupWebviewInstance>(&*instance);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&*instance);
    MemoryTransfer::Write(Marshaling_C_API_PopupWebviewInstance{Marshaling::ToPointer(instance->Impl)}, address);
    nativeInstance_.api.delete_instance(nativeInstance_.state,
                                        static_cast<Marshaling_C_API_PopupWebviewInstance*>(Marshaling::ToPointer(address)));
    const auto after = MemoryTransfer::Read<Marshaling_C_API_PopupWebviewInstance>(address);
    instance = Data::PopupWebviewInstance{Marshaling::ToAddress(after.impl)};
}

std::uint64_t PopupWebview::SubscribeMessageListener(const Data::PopupWebviewInstance& instance,
                                                     Data::OnMessageReceivedFromViewCallback onMessageReceivedFromView,
                                                     Data::OnResponseReceivedFromUserCallback onResponseReceivedFromUser,
                                                     HandlerPtr& nativeAllocationsHandler,
                                                     DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromViewId,
                                               Boxed(std::move(onMessageReceivedFromView)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUserId,
                                               Boxed(std::move(onResponseReceivedFromUser)), dispatcher);
    const InstanceArgument argument(instance);
    return nativeInstance_.api.subscribe_message_listener(
        nativeInstance_.state, argument.Native(), &RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView,
        &RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser, UserData(nativeAllocationsHandler));
}

bool PopupWebview::UnsubscribeMessageListener(const Data::PopupWebviewInstance& instance, const std::uint64_t listenerId) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    return nativeInstance_.api.unsubscribe_message_listener(nativeInstance_.state, argument.Native(), listenerId) != 0;
}

void PopupWebview::PostMessage(const Data::PopupWebviewInstance& instance, const Data::PopupWebviewMessageFromUser& message,
                               Data::OnResponseReceivedFromViewCallback onResponseReceivedFromView,
                               HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoPopupWebviewApiPostMessageOnResponseReceivedFromViewId,
                                               Boxed(std::move(onResponseReceivedFromView)),
                                               DispatcherOr(std::move(callbackThreadDispatcher)));
    const InstanceArgument argument(instance);
    MultiLevelStructAllocator messageAllocator;
    const Marshaling_C_API_PopupWebviewMessageFromUser native =
        message.MarshalingWriter().AllocAndMarshalToCApiStruct(messageAllocator);
    nativeInstance_.api.post_message(nativeInstance_.state, argument.Native(), native,
                                     &RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView,
                                     UserData(nativeAllocationsHandler));
}

void PopupWebview::Show(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.show(nativeInstance_.state, argument.Native());
}

void PopupWebview::Hide(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.hide(nativeInstance_.state, argument.Native());
}

bool PopupWebview::IsVisible(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    return nativeInstance_.api.is_visible(nativeInstance_.state, argument.Native()) != 0;
}

void PopupWebview::SetVeskInfo(const Data::PopupWebviewInstance& instance,
                               const std::optional<Data::PopupWebviewVeskInfo>& info) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    MultiLevelStructAllocator infoAllocator;
    const Marshaling::NativeAddress address = info ? info->MarshalingWriter().MarshalingAllocMemory(infoAllocator) : 0;
    nativeInstance_.api.set_vesk_info(nativeInstance_.state, argument.Native(),
                                      static_cast<const Marshaling_C_API_PopupWebviewVeskInfo*>(Marshaling::ToPointer(address)));
}

void PopupWebview::SetHtml(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                           const std::optional<std::string>& html) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.set_html(nativeInstance_.state, argument.Native(), Text(jsSelector), Text(html));
}

void PopupWebview::SetHtmlAttribute(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                                    const std::optional<std::string>& attributeName,
                                    const std::optional<std::string>& attributeValue) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.set_html_attribute(nativeInstance_.state, argument.Native(), Text(jsSelector),
                                           Text(attributeName), Text(attributeValue));
}

void PopupWebview::SetCss(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                          const std::optional<std::string>& cssText) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.set_css(nativeInstance_.state, argument.Native(), Text(jsSelector), Text(cssText));
}

bool PopupWebview::LoadPage(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& url,
                            const bool showWhenLoaded) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    return nativeInstance_.api.load_page(nativeInstance_.state, argument.Native(), Text(url),
                                         Marshaling::BlittableBoolean(showWhenLoaded).byteValue) != 0;
}

void PopupWebview::UnloadPage(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.unload_page(nativeInstance_.state, argument.Native());
}

bool PopupWebview::IsLoadingPage(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    return nativeInstance_.api.is_loading_page(nativeInstance_.state, argument.Native()) != 0;
}

void PopupWebview::ClearCache(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.clear_cache(nativeInstance_.state, argument.Native());
}

bool PopupWebview::IsSupported() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.is_supported(nativeInstance_.state) != 0;
}

void PopupWebview::ClearWebView(const Data::PopupWebviewInstance& instance) {
    ThrowIfDisposed(ModuleName);
    const InstanceArgument argument(instance);
    nativeInstance_.api.clear_web_view(nativeInstance_.state, argument.Native());
}

void PopupWebview::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<PopupWebviewModule*>(NativeInstancePtr()));
}

void PopupWebview::RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView(
    const Marshaling_C_API_PopupWebviewUserContext userContext, const std::int32_t type, const char* const name,
    const char* const payload, void* const userData) noexcept {
    RunCallbackEntry("PopupWebview.RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView", userData,
                     RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromViewId, [&] {
                         return std::vector<std::any>{
                             std::any(Data::PopupWebviewUserContext{Marshaling::ToAddress(userContext.impl)}),
                             std::any(static_cast<Data::PopupWebviewMessageType>(type)),
                             std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(name))),
                             std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(payload)))};
                     });
}

void PopupWebview::RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser(
    const Marshaling_C_API_PopupWebviewModuleContext moduleContext,
    const Marshaling_C_API_PopupWebviewResponseFromUser* const response, void* const userData) noexcept {
    RunCallbackEntry("PopupWebview.RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser", userData,
                     RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUserId, [&] {
                         return std::vector<std::any>{
                             std::any(Data::PopupWebviewModuleContext{Marshaling::ToAddress(moduleContext.impl)}),
                             std::any(Data::PopupWebviewResponseFromUser::MarshalingReader::GetInstance(
                                 Marshaling::ToAddress(response)))};
                     });
}

void PopupWebview::RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView(
    const Marshaling_C_API_PopupWebviewUserContext userContext,
    const Marshaling_C_API_PopupWebviewResponseFromView* const response, void* const userData) noexcept {
    RunCallbackEntry("PopupWebview.RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView", userData,
                     RuvoPopupWebviewApiPostMessageOnResponseReceivedFromViewId, [&] {
                         return std::vector<std::any>{
                             std::any(Data::PopupWebviewUserContext{Marshaling::ToAddress(userContext.impl)}),
                             std::any(Data::PopupWebviewResponseFromView::MarshalingReader::GetInstance(
                                 Marshaling::ToAddress(response)))};
                     });
}

}  // namespace API

}  // namespace Vesk::RUVO::PopupWebview
