/*
 * Declares the help center module as an interface with a single call, a descriptor and the class
 * that joins them. The descriptor is the template argument of NativeModule, so the library's name,
 * its entry points and the required modules sit there and not in the class. Show takes a close
 * callback and hands out a handler for it; the static callback is the C function the library calls
 * with the user data.
 */
#pragma once
// The module over libruvo-help-center. Show lays the optional context into one buffer that
// lives only for the call, so the library copies what it keeps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Vesk/RUVO/HelpCenter/Data/HelpCenterData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

// Declared at global scope to match the C type. The name alone is enough here, so code that
// includes this header does not pull in the C header as well.
struct HelpCenterModule;

namespace Vesk::RUVO::HelpCenter::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IHelpCenter : public virtual ModuleApiBase::IRuvoModule {
public:
    // A null optionalParams throws NullReferenceException after the handler was handed out.
    virtual std::int64_t Show(Data::HelpCenterPage page, const std::shared_ptr<Data::HelpCenterOptionalParams>& optionalParams,
                              Data::HelpCenterCloseViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
};

struct HelpCenterDescriptor {
    using Block = ::HelpCenterModule;
    static constexpr std::string_view ModuleName = "HelpCenter";
    static constexpr const char* LibraryName = "libruvo-help-center";
    static constexpr const char* InstantiateSymbol = "ruvo_help_center_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_help_center_free";
    // The order is that of the constructor's ten module parameters, from logger to deviceInfo, so
    // a change to one list belongs in the other too.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::PopupWebview,
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::DeviceInfo};
};

class HelpCenter : public ModuleApiBase::Bindings::NativeModule<HelpCenterDescriptor>, public IHelpCenter {
public:
    using Descriptor = HelpCenterDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // Show registers its callback under this id and the static callback delivers under it, so both
    // must use the same value.
    static constexpr std::int32_t RuvoHelpCenterApiShowCallbackId = 0;

    // No instance throws "Unable to instantiate HelpCenter Module.".
    HelpCenter(Dependency logger, Dependency rootDirProvider, Dependency fileSystem, Dependency popupWebview,
               Dependency cuidProvider, Dependency sessionKeyProvider, Dependency signInSourceProvider, Dependency tracking,
               Dependency trackingIdProvider, Dependency deviceInfo, const std::optional<std::string>& appVersion,
               std::int32_t veskAppId, Data::HelpCenterBuildType buildType, DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t Show(Data::HelpCenterPage page, const std::shared_ptr<Data::HelpCenterOptionalParams>& optionalParams,
                      Data::HelpCenterCloseViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                      DispatcherPtr callbackThreadDispatcher = nullptr) override;

    // Static, with a lone void pointer, so that it can be passed as a plain C function pointer;
    // noexcept keeps an exception from unwinding into the library's frames.
    static void RuvoHelpCenterApiShowCallback(void* userData) noexcept;
};

}  // namespace Vesk::RUVO::HelpCenter::API
