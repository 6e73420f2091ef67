/*
 * Takes the place of the tracking SDK where no real one is available: subscribing to events throws
 * a not-implemented exception, so a caller never gets a handle back.
 */
#include <Runtime/Exceptions.hpp>

#include "Pemble/Shared/RUVO/Mocks/TrackingMock.hpp"

namespace Vesk::Pemble::Shared {

namespace {

constexpr const char* NotImplementedText = "The method or operation is not implemented.";

}  // namespace

std::int64_t TrackingMock::SubscribeEvent(
    std::int64_t, ::Vesk::RUVO::Tracking::Data::TrackingEventCallback,
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) {
    throw Runtime::NotImplementedException(NotImplementedText);
}

}  // namespace Vesk::Pemble::Shared
