/*
 * Implements the identity interface with no native instance behind it: the pointer starts at 0 and
 * the availability flag at false. Connecting and the three unsubscribe calls have empty bodies, so
 * start-up and teardown code can run them in any order. The calls that must produce connection
 * data or a handler are defined out of line.
 */
#pragma once
// Stands in for the SDK's identity module in runs without the SDK: the login never
// starts, the connect subscription answers id 0 with no handler, and what it cannot
// answer fails with NotImplementedException.
#include <cstdint>

#include "Vesk/RUVO/Identity/API/IIdentity.hpp"

namespace Vesk::Pemble::Shared {

class IdentityMock final : public ::Vesk::RUVO::Identity::API::IIdentity {
public:
    using HandlerPtr = ::Vesk::RUVO::Identity::API::HandlerPtr;
    using DispatcherPtr = ::Vesk::RUVO::Identity::API::DispatcherPtr;

    std::intptr_t NativeInstancePtr() const override { return nativeInstancePtr; }
    bool IsNativeInstanceAvailable() const override { return isNativeInstanceAvailable; }
    void Dispose() override;

    // Returns at once and reaches no callback, so a caller must not wait for a connect result
    // after it.
    void AutomaticConnect() override {}
    ::Vesk::RUVO::Identity::Data::IdentityConnectionData GetConnectionData() override;

    std::int64_t SubscribeToConnect(::Vesk::RUVO::Identity::Data::IdentitySuccessCallback successCallback,
                                    ::Vesk::RUVO::Identity::Data::IdentityFailureCallback failureCallback,
                                    HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) override;
    // Ignores the id, so the 0 from SubscribeToConnect can be handed back, even repeatedly.
    void UnsubscribeToConnect(std::int64_t) override {}

    std::int64_t SubscribeToConnectionStateChange(
        ::Vesk::RUVO::Identity::Data::IdentityConnectionStateChangeCallback connectionChangeCallback,
        HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) override;
    void UnsubscribeToConnectionStateChange(std::int64_t) override {}

    std::int64_t SubscribeToUserLoggedOut(
        ::Vesk::RUVO::Identity::Data::IdentityUserLoggedOutCallback userLoggedOutCallback, HandlerPtr& handler,
        DispatcherPtr callbackThreadDispatcher) override;
    void UnsubscribeToConnectionUserLoggedOut(std::int64_t) override {}

private:
    std::intptr_t nativeInstancePtr = 0;
    bool isNativeInstanceAvailable = false;
};

}  // namespace Vesk::Pemble::Shared
