#pragma once
// The breadcrumb module over libruvo-breadcrumb (40-byte block, three entries).
#include <memory>

#include "Vesk/RUVO/Breadcrumb/API/IBreadcrumb.hpp"
#include "Vesk/RUVO/Breadcrumb/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Breadcrumb::API {

static_assert(sizeof(BreadcrumbModule) == 40);

class Breadcrumb : public ModuleApiBase::RuvoModule, public IBreadcrumb {
public:
    static constexpr std::int32_t RuvoBreadcrumbApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate Breadcrumb Module.".
    explicit Breadcrumb(const ModuleApiBase::IRuvoModule* logger,
                        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~Breadcrumb() override = default;

    void ReportError(const std::string& message) override;
    std::int64_t Subscribe(
        Data::BreadcrumbCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    bool Unsubscribe(std::int64_t id) override;

    static void RuvoBreadcrumbApiSubscribeCallback(const char* message, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    BreadcrumbModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::Breadcrumb::API
