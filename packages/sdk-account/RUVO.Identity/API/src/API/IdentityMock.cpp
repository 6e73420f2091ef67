/*
 * Mock of the identity module for callers that need the type but no library. SubscribeToConnect is
 * the one method here that returns normally; the others throw NotImplementedException, so a test
 * may reach nothing else.
 */
#include "Vesk/RUVO/Identity/API/IdentityMock.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::Identity::API {

namespace {

constexpr const char* NotImplementedText = "The method or operation is not implemented.";

}  // namespace

void IdentityMock::Dispose() {
    throw Runtime::NotImplementedException(NotImplementedText);
}

Data::IdentityConnectionData IdentityMock::GetConnectionData() {
    throw Runtime::NotImplementedException(NotImplementedText);
}

std::int64_t IdentityMock::SubscribeToConnect(Data::IdentitySuccessCallback, Data::IdentityFailureCallback,
                                              HandlerPtr& handler, DispatcherPtr) {
    // Both callbacks are unnamed and dropped, so neither ever runs. The caller gets a null handler
    // with handle 0 and must not dereference it.
    handler = nullptr;
    return 0;
}

std::int64_t IdentityMock::SubscribeToConnectionStateChange(Data::IdentityConnectionStateChangeCallback, HandlerPtr&,
                                                            DispatcherPtr) {
    throw Runtime::NotImplementedException(NotImplementedText);
}

std::int64_t IdentityMock::SubscribeToUserLoggedOut(Data::IdentityUserLoggedOutCallback, HandlerPtr&, DispatcherPtr) {
    throw Runtime::NotImplementedException(NotImplementedText);
}

}  // namespace Vesk::RUVO::Identity::API
