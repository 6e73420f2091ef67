#pragma once
// Stands in for the SDK's identity module in runs without the SDK (the registry's stand-in
// factory and the shell's mock bindings): the login never starts, the connect subscription
// answers id 0 with no handler, and what it cannot answer fails with NotImplementedException.
#include <cstdint>

#include "Vesk/RUVO/Identity/API/IIdentity.hpp"

namespace Vesk::RUVO::Identity::API {

class IdentityMock final : public IIdentity {
public:
    std::intptr_t NativeInstancePtr() const override { return nativeInstancePtr; }
    bool IsNativeInstanceAvailable() const override { return isNativeInstanceAvailable; }
    void Dispose() override;

    void AutomaticConnect() override {}
    Data::IdentityConnectionData GetConnectionData() override;

    std::int64_t SubscribeToConnect(Data::IdentitySuccessCallback successCallback,
                                    Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                    DispatcherPtr callbackThreadDispatcher) override;
    void UnsubscribeToConnect(std::int64_t) override {}

    std::int64_t SubscribeToConnectionStateChange(
        Data::IdentityConnectionStateChangeCallback connectionChangeCallback, HandlerPtr& handler,
        DispatcherPtr callbackThreadDispatcher) override;
    void UnsubscribeToConnectionStateChange(std::int64_t) override {}

    std::int64_t SubscribeToUserLoggedOut(Data::IdentityUserLoggedOutCallback userLoggedOutCallback,
                                          HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) override;
    void UnsubscribeToConnectionUserLoggedOut(std::int64_t) override {}

private:
    std::intptr_t nativeInstancePtr = 0;
    bool isNativeInstanceAvailable = false;
};

}  // namespace Vesk::RUVO::Identity::API
