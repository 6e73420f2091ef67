#pragma once
// Runs processors and hooks around each publish, in this order: pre-processors (in the
// order added), the Publishing hook, the inner bus, post-processors, the Published hook.
// An error at any step stops the sequence and reaches the publisher. Subscriptions pass
// straight to the inner bus.
#include <Runtime/Delegate.hpp>

#include <memory>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/EventBus/EventBusDecorator.hpp"

namespace Vesk::Shared::Common::EventBusNs {

class IBusPreProcessor {
public:
    virtual ~IBusPreProcessor() = default;
    virtual void PreProcess(const PublishedEvent& event) = 0;
};

class IBusPostProcessor {
public:
    virtual ~IBusPostProcessor() = default;
    virtual void PostProcess(const PublishedEvent& event) = 0;
};

class EventBusWithProcessors : public EventBusDecorator {
public:
    using EventBusDecorator::EventBusDecorator;

    void PublishErased(const PublishedEvent& event) override {
        for (const auto& processor : preProcessors_) {
            processor->PreProcess(event);
        }
        Publishing(event.message);
        InnerBus().PublishErased(event);
        for (const auto& processor : postProcessors_) {
            processor->PostProcess(event);
        }
        Published(event.message);
    }

    void AddPreProcessor(std::shared_ptr<IBusPreProcessor> processor) {
        preProcessors_.push_back(Guard::Against.Null(std::move(processor), "processor"));
    }
    void AddPostProcessor(std::shared_ptr<IBusPostProcessor> processor) {
        postProcessors_.push_back(Guard::Against.Null(std::move(processor), "processor"));
    }

    Runtime::Event<const IEvent&> Publishing;
    Runtime::Event<const IEvent&> Published;

private:
    std::vector<std::shared_ptr<IBusPreProcessor>> preProcessors_;
    std::vector<std::shared_ptr<IBusPostProcessor>> postProcessors_;
};

}  // namespace Vesk::Shared::Common::EventBusNs
