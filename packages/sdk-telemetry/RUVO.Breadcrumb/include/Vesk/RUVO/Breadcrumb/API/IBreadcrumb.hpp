#pragma once
// Error reports for the SDK's libraries, and breadcrumb messages for subscribers.
#include <cstdint>
#include <memory>
#include <string>

#include "Vesk/RUVO/Breadcrumb/Data/BreadcrumbCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Breadcrumb::API {

class IBreadcrumb : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void ReportError(const std::string& message) = 0;
    // Returns the listener id, or RUVO_BREADCRUMB_LISTENER_ID_INVALID.
    virtual std::int64_t Subscribe(
        Data::BreadcrumbCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    // The library's one-byte answer as bool (any non-zero byte is true).
    virtual bool Unsubscribe(std::int64_t id) = 0;
};

}  // namespace Vesk::RUVO::Breadcrumb::API
