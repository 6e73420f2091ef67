#pragma once
// The module over libruvo-help-center. Show lays the optional context into one buffer that
// lives only for the call, so the library copies what it keeps.
#include <cstdint>
#include <memory>
#include <string>

#include "Vesk/RUVO/HelpCenter/Data/HelpCenterData.hpp"
#include "Vesk/RUVO/HelpCenter/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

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

class HelpCenter : public ModuleApiBase::RuvoModule, public IHelpCenter {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoHelpCenterApiShowCallbackId = 0;

    // No instance throws "Unable to instantiate HelpCenter Module.".
    HelpCenter(Dependency logger, Dependency rootDirProvider, Dependency fileSystem, Dependency popupWebview,
               Dependency cuidProvider, Dependency sessionKeyProvider, Dependency signInSourceProvider, Dependency tracking,
               Dependency trackingIdProvider, Dependency deviceInfo, const std::optional<std::string>& appVersion,
               std::int32_t veskAppId, Data::HelpCenterBuildType buildType, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~HelpCenter() override = default;

    std::int64_t Show(Data::HelpCenterPage page, const std::shared_ptr<Data::HelpCenterOptionalParams>& optionalParams,
                      Data::HelpCenterCloseViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                      DispatcherPtr callbackThreadDispatcher = nullptr) override;

    static void RuvoHelpCenterApiShowCallback(void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    HelpCenterModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::HelpCenter::API
