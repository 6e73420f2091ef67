#pragma once
// The player's core user id, held by the SDK's libraries.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/CuidProvider/Data/CuidChangedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::CuidProvider::API {

class ICuidProvider : public virtual ModuleApiBase::IRuvoModule {
public:
    // Returns the library's handle; the caller owns the handler and disposes it.
    virtual std::int64_t Subscribe(
        Data::CuidChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void Unsubscribe(std::int64_t handle) = 0;
    virtual std::int64_t Get() = 0;
    // Any value, 0 and negative ones included, reaches the library unchanged.
    virtual void Set(std::int64_t coreUserId) = 0;
};

}  // namespace Vesk::RUVO::CuidProvider::API
