#pragma once
// Holds publishes back while blocked and delivers them, in publish order across all
// event types, when the last block is lifted. Blocks are counted, so nested blockers
// each lift their own. Subscriptions are never held back.
//
//   auto stalling = WithEventsStalling(bus);
//   auto block = BlockOnceWithHandle(stalling);
//   stalling->Publish(LevelLoaded{});   // queued
//   block->Dispose();                   // delivered here
//
// A queued publish that throws while the queue drains is logged at Error through the
// global context's ILogWriter service and the drain goes on; a handler that blocks the
// bus again stops the drain until the count next returns to 0.
#include <deque>
#include <memory>
#include <typeindex>

#include "Vesk/Shared/Common/EventBus/EventBusDecorator.hpp"
#include "Vesk/Shared/Common/Utilities/LambdaDisposable.hpp"

namespace Vesk::Shared::Common::EventBusNs::DelayedEventBus {

class StallingEventBus final : public EventBusDecorator {
public:
    using EventBusDecorator::EventBusDecorator;

    void PublishErased(const PublishedEvent& event) override;

    void BlockOnce() { ++blockingSemaphoreCount_; }
    // True when this lifted the last block (and the queue was drained). Without a
    // matching BlockOnce: InvalidOperationException "Blocking/Unblocking count
    // miss-match", and nothing changes.
    bool UnBlockOnce();
    bool IsBlocking() const noexcept { return blockingSemaphoreCount_ > 0; }

private:
    struct DeferredPublish {
        std::type_index type;
        std::shared_ptr<const IEvent> message;
        std::shared_ptr<const IEvent> (*copy)(const IEvent&);
    };

    void Drain();

    std::deque<DeferredPublish> queuedPublishActions_;
    int blockingSemaphoreCount_ = 0;
};

std::shared_ptr<StallingEventBus> WithEventsStalling(const std::shared_ptr<IEventBus>& bus);

// Blocks at once; disposing the handle unblocks once, however often it is disposed.
std::shared_ptr<LambdaDisposable> BlockOnceWithHandle(const std::shared_ptr<StallingEventBus>& bus);

}  // namespace Vesk::Shared::Common::EventBusNs::DelayedEventBus
