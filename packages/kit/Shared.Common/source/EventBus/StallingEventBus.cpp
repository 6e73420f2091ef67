/*
 * Holds events back while a blocking count is above zero and sends them on, oldest first, once it
 * returns to zero. Each block needs its own unblock, and the one that brings the count to zero
 * does the sending before it returns.
 */
#include "Vesk/Shared/Common/EventBus/StallingEventBus.hpp"

#include <Runtime/Exceptions.hpp>

#include <exception>
#include <utility>

#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"

namespace Vesk::Shared::Common::EventBusNs::DelayedEventBus {

void StallingEventBus::PublishErased(const PublishedEvent& event) {
    if (!IsBlocking()) {
        InnerBus().PublishErased(event);
        return;
    }
    // The event only refers to its message, which may be gone after this call, so the queue stores
    // a copy.
    queuedPublishActions_.push_back(DeferredPublish{event.type, event.copy(event.message), event.copy});
}

// From a count of 2 the first call returns false and the second sends the queue and returns true.
// A call at 0 throws and leaves the count unchanged.
bool StallingEventBus::UnBlockOnce() {
    if (blockingSemaphoreCount_ <= 0) {
        throw Runtime::InvalidOperationException("Blocking/Unblocking count miss-match");
    }
    --blockingSemaphoreCount_;
    if (blockingSemaphoreCount_ != 0) {
        return false;
    }
    Drain();
    return true;
}

void StallingEventBus::Drain() {
    // Checked again before each event, as a handler may block the bus anew; the rest then stays
    // queued for the next unblock.
    while (!queuedPublishActions_.empty() && !IsBlocking()) {
        const DeferredPublish deferred = std::move(queuedPublishActions_.front());
        // Removed before publishing, so an event whose handler throws is not sent a second time.
        queuedPublishActions_.pop_front();
        try {
            InnerBus().PublishErased(PublishedEvent{deferred.type, *deferred.message, deferred.copy});
        } catch (...) {
            // Without a global log writer this lookup fails and ends the drain.
            GlobalContext::GetService<Logging::ILogWriter>()->Log(Logging::Tag::Default(), Logging::LoggingLevel::Error,
                                                                  {}, std::current_exception(), {});
        }
    }
}

std::shared_ptr<StallingEventBus> WithEventsStalling(const std::shared_ptr<IEventBus>& bus) {
    return std::make_shared<StallingEventBus>(bus);
}

std::shared_ptr<LambdaDisposable> BlockOnceWithHandle(const std::shared_ptr<StallingEventBus>& bus) {
    bus->BlockOnce();
    // The weak pointer lets the bus be destroyed while a handle is still around; the handle then
    // does nothing.
    return std::make_shared<LambdaDisposable>([weakBus = std::weak_ptr<StallingEventBus>(bus)]() {
        if (const std::shared_ptr<StallingEventBus> alive = weakBus.lock()) {
            alive->UnBlockOnce();
        }
    });
}

}  // namespace Vesk::Shared::Common::EventBusNs::DelayedEventBus
