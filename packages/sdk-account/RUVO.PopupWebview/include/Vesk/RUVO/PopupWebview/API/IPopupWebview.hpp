#pragma once
// The SDK's popup web view: views over the game in which the SDK's view modules show
// their pages, each with a two-way message channel between page and caller. The caller
// owns each view it creates and deletes it with DeleteInstance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/PopupWebview/Data/PopupWebviewCallbacks.hpp"

namespace Vesk::RUVO::PopupWebview::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IPopupWebview : public virtual ModuleApiBase::IRuvoModule {
public:
    // A new view, or none when the library made none.
    virtual std::optional<Data::PopupWebviewInstance> CreateInstance() = 0;
    // Deletes the view; the caller's value is replaced by what the library left in the
    // record (none stays none, and the library is given 0).
    virtual void DeleteInstance(std::optional<Data::PopupWebviewInstance>& instance) = 0;
    virtual std::uint64_t SubscribeMessageListener(const Data::PopupWebviewInstance& instance,
                                                   Data::OnMessageReceivedFromViewCallback onMessageReceivedFromView,
                                                   Data::OnResponseReceivedFromUserCallback onResponseReceivedFromUser,
                                                   HandlerPtr& nativeAllocationsHandler,
                                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool UnsubscribeMessageListener(const Data::PopupWebviewInstance& instance, std::uint64_t listenerId) = 0;
    virtual void PostMessage(const Data::PopupWebviewInstance& instance, const Data::PopupWebviewMessageFromUser& message,
                             Data::OnResponseReceivedFromViewCallback onResponseReceivedFromView,
                             HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void Show(const Data::PopupWebviewInstance& instance) = 0;
    virtual void Hide(const Data::PopupWebviewInstance& instance) = 0;
    virtual bool IsVisible(const Data::PopupWebviewInstance& instance) = 0;
    // None reaches the library as the address 0.
    virtual void SetVeskInfo(const Data::PopupWebviewInstance& instance,
                             const std::optional<Data::PopupWebviewVeskInfo>& info) = 0;
    virtual void SetHtml(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                         const std::optional<std::string>& html) = 0;
    virtual void SetHtmlAttribute(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                                  const std::optional<std::string>& attributeName,
                                  const std::optional<std::string>& attributeValue) = 0;
    virtual void SetCss(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                        const std::optional<std::string>& cssText) = 0;
    virtual bool LoadPage(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& url,
                          bool showWhenLoaded) = 0;
    virtual void UnloadPage(const Data::PopupWebviewInstance& instance) = 0;
    virtual bool IsLoadingPage(const Data::PopupWebviewInstance& instance) = 0;
    virtual void ClearCache(const Data::PopupWebviewInstance& instance) = 0;
    virtual bool IsSupported() = 0;
    virtual void ClearWebView(const Data::PopupWebviewInstance& instance) = 0;
};

}  // namespace Vesk::RUVO::PopupWebview::API
