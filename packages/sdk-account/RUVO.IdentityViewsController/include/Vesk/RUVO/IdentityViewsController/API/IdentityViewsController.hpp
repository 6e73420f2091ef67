/*
 * Binds the account view interface to a native library. The descriptor gives the base class the
 * library's name, its entry points and the modules it needs, all as compile-time constants. The
 * class itself adds the typed methods, which call down through a table of C functions. Events come
 * back through three private static functions, each tied to its subscription by an id.
 */
#pragma once
// The module over libruvo-identity-views-controller. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/IdentityViewsController/API/IIdentityViewsController.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared only, and in the global namespace where the C header puts it, so code that includes
// this header doesn't need the C header too.
struct IdentityViewsControllerModule;

namespace Vesk::RUVO::IdentityViewsController::API {

// Read as a template argument of NativeModule, never as an object. The block type it names holds
// both the native state and the function table.
struct IdentityViewsControllerDescriptor {
    using Block = ::IdentityViewsControllerModule;
    static constexpr std::string_view ModuleName = "IdentityViewsController";
    static constexpr const char* LibraryName = "libruvo-identity-views-controller";
    // Both symbols are plain strings, so the compiler can't check them; each must match the
    // exported name exactly.
    static constexpr const char* InstantiateSymbol = "ruvo_identity_views_controller_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_identity_views_controller_free";
    // Lists the eleven modules in the same order as the constructor's first eleven parameters.
    // Keep the two in step when a dependency is added or moved.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::PopupWebview,
        ModuleApiBase::ModuleType::IdentityEmailPassword,
        ModuleApiBase::ModuleType::Identity,
        ModuleApiBase::ModuleType::PrivacyAndSecurity,
        ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::UrlLauncher,
        ModuleApiBase::ModuleType::Downloader,
        ModuleApiBase::ModuleType::NamedEvents};
};

// Gets lifetime and callback handling from the base and its public face from the interface.
class IdentityViewsController
    : public ModuleApiBase::Bindings::NativeModule<IdentityViewsControllerDescriptor>,
      public IIdentityViewsController {
public:
    using Descriptor = IdentityViewsControllerDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // Used twice for each kind of event: when the callback is stored and when it is delivered. The
    // three ids must stay distinct, and both uses must name the same constant.
    static constexpr std::int32_t RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallbackId = 0;
    static constexpr std::int32_t RuvoIdentityViewsControllerApiSubscribeToViewEventCallbackId = 1;
    static constexpr std::int32_t RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallbackId = 2;

    // A null config throws ArgumentNullException before the library is called; no instance
    // throws "Unable to instantiate IdentityViewsController Module.".
    IdentityViewsController(Dependency logger, Dependency rootDirProvider, Dependency fileSystem,
                            Dependency popupWebview, Dependency identityEmailPassword, Dependency identity,
                            Dependency privacyAndSecurity, Dependency deviceInfo, Dependency urlLauncher,
                            Dependency downloader, Dependency namedEvents, std::int32_t veskAppId,
                            const Data::IdentityViewsControllerConfig* config,
                            DispatcherPtr callbackThreadDispatcher = nullptr);

    void Load() override;
    void LoadAndShow() override;
    std::int64_t SubscribeToLoadWebview(Data::IdentityLoadedViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToLoadWebview(std::int64_t callbackHandle) override;
    bool Show() override;
    // The result is cast unchecked, so a switch over it needs a default branch.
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
    // Static, to match the plain C function pointer. The user data is the only link back to a
    // subscription, and noexcept keeps exceptions out of the library's frames.
    static void RuvoIdentityViewsControllerApiSubscribeToLoadWebviewCallback(std::int32_t status, void* userData) noexcept;
    static void RuvoIdentityViewsControllerApiSubscribeToViewEventCallback(std::int32_t viewEvent, void* userData) noexcept;
    static void RuvoIdentityViewsControllerApiSubscribeToProcessNamedEventResultCallback(
        std::int32_t result, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::IdentityViewsController::API
