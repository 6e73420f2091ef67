#pragma once
// Which sign-in source the SDK's libraries hold; the id is passed through unchecked.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/SignInSourceProvider/Data/SignInSourceChangedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::SignInSourceProvider::API {

class ISignInSourceProvider : public virtual ModuleApiBase::IRuvoModule {
public:
    // Every change until Unsubscribe; returns the library's callback handle.
    virtual std::int64_t Subscribe(
        Data::SignInSourceChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void Unsubscribe(std::int64_t callbackHandle) = 0;
    virtual std::int32_t Get() = 0;
    virtual void Set(std::int32_t value) = 0;
};

}  // namespace Vesk::RUVO::SignInSourceProvider::API
