/*
 * Connects the popup web view interface to a native library through a shared module base. The
 * descriptor gives the base the library's name, its entry symbols and the modules it needs, and
 * the constructor hands those modules and the app version over when the library instance is made.
 * Calls then go out through the public methods. Answers and page messages come back through the
 * private static entries, which find the caller's function by user data pointer and callback id.
 */
#pragma once
// The popup web view module over libruvo-popup-webview. Every operation that takes a view
// lays its handle out for the call; the three channel entries copy what the library passed
// before the callback is dispatched. The five dependencies reach the library only as
// native instance pointers (0 for a null one).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/PopupWebview/API/IPopupWebview.hpp"

// Declared at global scope, where the C header defines them. An incomplete type is enough to
// declare a by-value parameter; the source that defines the entries needs the full records.
struct PopupWebviewModule;
struct Marshaling_C_API_PopupWebviewUserContext;
struct Marshaling_C_API_PopupWebviewModuleContext;

namespace Vesk::RUVO::PopupWebview::API {

// Compile-time input to the NativeModule base, with no objects of its own.
struct PopupWebviewDescriptor {
    using Block = ::PopupWebviewModule;
    static constexpr std::string_view ModuleName = "PopupWebview";
    static constexpr const char* LibraryName = "libruvo-popup-webview";
    static constexpr const char* InstantiateSymbol = "ruvo_popup_webview_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_popup_webview_free";
    // Same order as the constructor's parameters and the arguments it passes to the instantiate
    // function. The five parameters share one pointer type, so the compiler can't catch two of
    // them swapped.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::Tracking, ModuleApiBase::ModuleType::AndroidActivityProvider,
        ModuleApiBase::ModuleType::Breadcrumb};
};

class PopupWebview : public ModuleApiBase::Bindings::NativeModule<PopupWebviewDescriptor>,
                     public IPopupWebview {
public:
    using Descriptor = PopupWebviewDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // The ids pair a stored callback with the static entry that delivers it. Both callbacks of one
    // subscription share a single user data pointer, so the id alone tells them apart: 0 for a
    // page's message, 1 for a response.
    static constexpr std::int32_t RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromViewId = 0;
    static constexpr std::int32_t RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUserId = 1;
    static constexpr std::int32_t RuvoPopupWebviewApiPostMessageOnResponseReceivedFromViewId = 2;

    // No instance throws "Unable to instantiate PopupWebview Module.".
    PopupWebview(Dependency logger, Dependency deviceInfo, Dependency tracking,
                 Dependency androidActivityProvider, Dependency breadcrumb,
                 const std::optional<std::string>& veskAppVersion,
                 DispatcherPtr callbackThreadDispatcher = nullptr);

    std::optional<Data::PopupWebviewInstance> CreateInstance() override;
    // Takes the caller's optional by reference because it is overwritten after the call. Other
    // copies of the handle are not updated.
    void DeleteInstance(std::optional<Data::PopupWebviewInstance>& instance) override;
    // The returned number is the listener id that UnsubscribeMessageListener expects. The default
    // dispatcher is repeated from the interface because default arguments follow the static type
    // of the call.
    std::uint64_t SubscribeMessageListener(const Data::PopupWebviewInstance& instance,
                                           Data::OnMessageReceivedFromViewCallback onMessageReceivedFromView,
                                           Data::OnResponseReceivedFromUserCallback onResponseReceivedFromUser,
                                           HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnsubscribeMessageListener(const Data::PopupWebviewInstance& instance, std::uint64_t listenerId) override;
    void PostMessage(const Data::PopupWebviewInstance& instance, const Data::PopupWebviewMessageFromUser& message,
                     Data::OnResponseReceivedFromViewCallback onResponseReceivedFromView,
                     HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void Show(const Data::PopupWebviewInstance& instance) override;
    void Hide(const Data::PopupWebviewInstance& instance) override;
    bool IsVisible(const Data::PopupWebviewInstance& instance) override;
    void SetVeskInfo(const Data::PopupWebviewInstance& instance,
                     const std::optional<Data::PopupWebviewVeskInfo>& info) override;
    void SetHtml(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                 const std::optional<std::string>& html) override;
    void SetHtmlAttribute(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                          const std::optional<std::string>& attributeName,
                          const std::optional<std::string>& attributeValue) override;
    void SetCss(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                const std::optional<std::string>& cssText) override;
    bool LoadPage(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& url,
                  bool showWhenLoaded) override;
    void UnloadPage(const Data::PopupWebviewInstance& instance) override;
    bool IsLoadingPage(const Data::PopupWebviewInstance& instance) override;
    void ClearCache(const Data::PopupWebviewInstance& instance) override;
    bool IsSupported() override;
    void ClearWebView(const Data::PopupWebviewInstance& instance) override;

private:
    // Static, since the library takes plain function pointers and there is no object to call on.
    // An exception must not unwind into C code, so one that escaped would end the process through
    // noexcept.
    static void RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView(
        Marshaling_C_API_PopupWebviewUserContext userContext, std::int32_t type, const char* name, const char* payload,
        void* userData) noexcept;
    static void RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser(
        Marshaling_C_API_PopupWebviewModuleContext moduleContext,
        const Marshaling_C_API_PopupWebviewResponseFromUser* response, void* userData) noexcept;
    // The response may be null, and the callback then receives an empty optional.
    static void RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView(
        Marshaling_C_API_PopupWebviewUserContext userContext,
        const Marshaling_C_API_PopupWebviewResponseFromView* response, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::PopupWebview::API
