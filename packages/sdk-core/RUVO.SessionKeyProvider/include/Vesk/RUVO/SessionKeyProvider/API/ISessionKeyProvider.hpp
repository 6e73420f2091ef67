#pragma once
// The session key the SDK's server-facing libraries use. The key is a secret of the
// player's session: nothing here logs it, at any level.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/SessionKeyProvider/Data/SessionKeyChangedCallback.hpp"

namespace Vesk::RUVO::SessionKeyProvider::API {

class ISessionKeyProvider : public virtual ModuleApiBase::IRuvoModule {
public:
    // Every change of the key until Unsubscribe; returns the library's subscription id.
    virtual std::int64_t Subscribe(
        Data::SessionKeyChangedCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void Unsubscribe(std::int64_t handlerId) = 0;
    // A copy of the current key; absent when there is none.
    virtual std::optional<std::string> Get() = 0;
    // An absent key reaches the library as a null pointer.
    virtual void Set(const std::optional<std::string>& sessionKey) = 0;
};

}  // namespace Vesk::RUVO::SessionKeyProvider::API
