#pragma once
// The forced game update module, excluded from this build: the interface and its C types
// stay declared, no native library is bound, and the constructor always throws "The
// ForcedGameUpdate Module has been excluded from the build using the preprocessing directive
// 'EXCLUDE_RUVO_FORCED_GAME_UPDATE' and cannot be instantiated.".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/ForcedGameUpdate/Data/ForcedGameUpdateData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ForcedGameUpdate::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IForcedGameUpdate : public virtual ModuleApiBase::IRuvoModule {
public:
    // Registers the callback told the redirect URL when the game must be updated.
    virtual std::int64_t RegisterCallback(Data::ForcedGameUpdateCallback callback, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
};

struct ForcedGameUpdateDescriptor {
    static constexpr std::string_view ModuleName = "ForcedGameUpdate";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,      ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::JsonRpc,     ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::DeviceInfo,  ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::UrlProvider, ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::TaskQueue};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_FORCED_GAME_UPDATE";
};

class ForcedGameUpdate : public ModuleApiBase::RuvoModule, public IForcedGameUpdate {
public:
    using Descriptor = ForcedGameUpdateDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoForcedGameUpdateApiRegisterCallbackCallbackId = 0;

    ForcedGameUpdate(Dependency logger, Dependency tracking, Dependency jsonRpc, Dependency fileSystem, Dependency deviceInfo,
                     Dependency sessionKeyProvider, Dependency urlProvider, Dependency trackingIdProvider,
                     Dependency taskQueue, const std::optional<std::string>& appVersion,
                     DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t RegisterCallback(Data::ForcedGameUpdateCallback callback, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;

    static void RuvoForcedGameUpdateApiRegisterCallbackCallback(const char* redirectUrl, void* userData) noexcept;

private:
    Data::ForcedGameUpdateModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::ForcedGameUpdate::API
