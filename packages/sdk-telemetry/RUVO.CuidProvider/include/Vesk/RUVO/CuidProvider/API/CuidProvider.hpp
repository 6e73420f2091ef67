#pragma once
// The core-user-id provider over libruvo-cuid-provider (48-byte block, four entries).
#include <memory>

#include "Vesk/RUVO/CuidProvider/API/ICuidProvider.hpp"
#include "Vesk/RUVO/CuidProvider/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::CuidProvider::API {

static_assert(sizeof(CuidProviderModule) == 48);

class CuidProvider : public ModuleApiBase::RuvoModule, public ICuidProvider {
public:
    static constexpr std::int32_t RuvoCuidProviderApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate CuidProvider Module.".
    explicit CuidProvider(const ModuleApiBase::IRuvoModule* logger,
                          std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~CuidProvider() override = default;

    std::int64_t Subscribe(
        Data::CuidChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t handle) override;
    std::int64_t Get() override;
    void Set(std::int64_t coreUserId) override;

    static void RuvoCuidProviderApiSubscribeCallback(std::int64_t coreUserId, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    CuidProviderModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::CuidProvider::API
