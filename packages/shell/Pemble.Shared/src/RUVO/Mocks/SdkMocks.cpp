#include <Runtime/Exceptions.hpp>

#include "Pemble/Shared/RUVO/Mocks/IdentityMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TrackingMock.hpp"

namespace Vesk::Pemble::Shared {

namespace {

constexpr const char* NotImplementedText = "The method or operation is not implemented.";

}  // namespace

void IdentityMock::Dispose() {
    throw Runtime::NotImplementedException(NotImplementedText);
}

::Vesk::RUVO::Identity::Data::IdentityConnectionData IdentityMock::GetConnectionData() {
    throw Runtime::NotImplementedException(NotImplementedText);
}

std::int64_t IdentityMock::SubscribeToConnect(::Vesk::RUVO::Identity::Data::IdentitySuccessCallback,
                                              ::Vesk::RUVO::Identity::Data::IdentityFailureCallback,
                                              HandlerPtr& handler, DispatcherPtr) {
    handler = nullptr;
    return 0;
}

std::int64_t IdentityMock::SubscribeToConnectionStateChange(
    ::Vesk::RUVO::Identity::Data::IdentityConnectionStateChangeCallback, HandlerPtr&, DispatcherPtr) {
    throw Runtime::NotImplementedException(NotImplementedText);
}

std::int64_t IdentityMock::SubscribeToUserLoggedOut(::Vesk::RUVO::Identity::Data::IdentityUserLoggedOutCallback,
                                                    HandlerPtr&, DispatcherPtr) {
    throw Runtime::NotImplementedException(NotImplementedText);
}

std::int64_t TrackingMock::SubscribeEvent(
    std::int64_t, ::Vesk::RUVO::Tracking::Data::TrackingEventCallback,
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) {
    throw Runtime::NotImplementedException(NotImplementedText);
}

}  // namespace Vesk::Pemble::Shared
