#pragma once
// The module over libruvo-identity-views-controller. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/IdentityViewsController/API/IIdentityViewsController.hpp"
#include "Vesk/RUVO/IdentityViewsController/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::IdentityViewsController::API {

class IdentityViewsController : public ModuleApiBase::RuvoModule, public IIdentityViewsController {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallbackId = 0;
    static constexpr std::int32_t RuvoIdentityViewsControllerApiSubscribeToViewEventCallbackId = 1;
    static constexpr std::int32_t RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallbackId = 2;

    // A null config throws ArgumentNullException before the library is called; no instance
    // throws "Unable to instantiate IdentityViewsController Module.".
    IdentityViewsController(Dependency logger, Dependency rootDirProvider, Dependency fileSystem, Dependency popupWebview,
                            Dependency identityEmailPassword, Dependency identity, Dependency privacyAndSecurity,
                            Dependency deviceInfo, Dependency urlLauncher, Dependency downloader, Dependency namedEvents,
                            std::int32_t veskAppId, const Data::IdentityViewsControllerConfig* config,
                            DispatcherPtr callbackThreadDispatcher = nullptr);
    ~IdentityViewsController() override = default;

    void Load() override;
    void LoadAndShow() override;
    std::int64_t SubscribeToLoadWebview(Data::IdentityLoadedViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToLoadWebview(std::int64_t callbackHandle) override;
    bool Show() override;
    Data::IdentityViewsViewIdentityViewResult ShowView(Data::IdentityViewsIdentityViewId viewId) override;
    void Hide() override;
    void Unload() override;
    bool IsVisible() override;
    bool IsReady() override;
    Data::IdentityViewsWebviewStatus GetWebviewStatusDebug() override;
    std::int64_t SubscribeToViewEvent(Data::IdentityViewsViewEventCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToViewEvent(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToProcessNamedEventResult(Data::IdentityViewsProcessNamedEventResultCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToProcessNamedEventResult(std::int64_t callbackHandle) override;

private:
    static void RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback(std::int32_t status, void* userData) noexcept;
    static void RuvoIdentityViewsControllerApiSubscribeToViewEventCallback(std::int32_t viewEvent, void* userData) noexcept;
    static void RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback(std::int32_t result, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    IdentityViewsControllerModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::IdentityViewsController::API
