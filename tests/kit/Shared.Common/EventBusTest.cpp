/*
 * Checks how the event bus stores handlers and delivers events, and how the wrappers around a bus
 * alter that. Handlers append short strings to a journal owned by each test, and the journal is
 * compared as a whole, so missing calls, extra calls and wrong order all fail. The wrapper tests
 * build an inner bus first, wrap it, then publish through the wrapper or directly on the inner bus
 * to see which of them holds a subscription. The last tests cover clean-up actions that may be
 * invoked repeatedly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Vesk/Shared/Common/EventBus/EventBus.hpp"
#include "Vesk/Shared/Common/EventBus/EventBusExtensions.hpp"
#include "Vesk/Shared/Common/Utilities/LambdaDisposable.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::EventBusNs;
using ::testing::ElementsAre;

namespace {

// Left open for derivation so that Bonus can be passed as a Scored reference, which separates the
// type written at the call from the type of the object.
struct Scored : IEvent {
    explicit Scored(const int points = 0) : points(points) {}
    int points;
};
struct Bonus final : Scored {
    explicit Bonus(const int points = 0) : Scored(points) {}
};

// Records each call as "name:points".
class Listener {
public:
    Listener(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnScored(const Scored& event) { journal_.push_back(name_ + ":" + std::to_string(event.points)); }
    void OnBonus(const Bonus& event) { journal_.push_back(name_ + " bonus:" + std::to_string(event.points)); }

private:
    // Held by reference: the journal must outlive the listener, so tests declare it first.
    std::vector<std::string>& journal_;
    std::string name_;
};

// Builds a new handler value on each call. Unsubscribing with a fresh one works because handlers
// compare by target and method. The target is bound by address, so the listener must stay in place
// while it can still be called.
EventHandlerOf<Scored> OnScored(Listener& listener) { return EventHandlerOf<Scored>::Bind<&Listener::OnScored>(&listener); }

}  // namespace

TEST(EventBusTest, AHandlerSubscribedTwiceIsHeldOnce) {
    std::vector<std::string> journal;
    Listener a(journal, "a");
    EventBus bus;
    bus.Subscribe<Scored>(OnScored(a));
    bus.Subscribe<Scored>(OnScored(a));  // bound separately, equal by (target, method)
    bus.Publish(Scored(1));
    // One call is enough to remove the handler. Had the bus kept two copies, the journal would
    // show "a:1" twice and then "a:2".
    bus.Unsubscribe<Scored>(OnScored(a));
    bus.Publish(Scored(2));
    EXPECT_THAT(journal, ElementsAre("a:1"));
}

TEST(EventBusTest, ASecondSubscriptionMovesTheHandlerToTheEnd) {
    std::vector<std::string> journal;
    Listener a(journal, "a");
    Listener b(journal, "b");
    EventBus bus;
    bus.Subscribe<Scored>(OnScored(a));
    bus.Subscribe<Scored>(OnScored(b));
    // Subscribing again removes the old position and appends, so the order a, b becomes b, a.
    bus.Subscribe<Scored>(OnScored(a));
    bus.Publish(Scored(3));
    EXPECT_THAT(journal, ElementsAre("b:3", "a:3"));
}

TEST(EventBusTest, PublishUsesTheTypeAsWrittenAndPublishAnyTheRunTimeType) {
    std::vector<std::string> journal;
    Listener listener(journal, "l");
    EventBus bus;
    bus.Subscribe<Scored>(OnScored(listener));
    bus.Subscribe<Bonus>(EventHandlerOf<Bonus>::Bind<&Listener::OnBonus>(&listener));

    const Bonus bonus(5);
    const Scored& asBase = bonus;
    bus.Publish(asBase);     // published as Scored: the Scored handlers only
    bus.PublishAny(asBase);  // the run-time type, Bonus: the Bonus handlers only
    // Each publish reached exactly one handler. In particular, PublishAny does not also call
    // handlers of the base type, which would have added a second "l:5".
    EXPECT_THAT(journal, ElementsAre("l:5", "l bonus:5"));
}

TEST(EventBusTest, ATypeKeepsItsEntryAfterItsLastHandlerLeft) {
    std::vector<std::string> journal;
    Listener listener(journal, "l");
    EventBus bus;
    EXPECT_FALSE(bus.HasHandlerFor<Scored>());
    bus.Subscribe<Scored>(OnScored(listener));
    bus.Unsubscribe<Scored>(OnScored(listener));
    // The answer tells whether the type has an entry, not whether a handler is left, so it can be
    // true when a publish would call nobody.
    EXPECT_TRUE(bus.HasHandlerFor<Scored>());
    bus.PublishAny(Scored(1));
    EXPECT_TRUE(journal.empty());
}

TEST(EventBusTest, AHandlerAddedDuringAPublishIsCalledFromTheNextOne) {
    std::vector<std::string> journal;
    Listener late(journal, "late");
    EventBus bus;
    // Subscribes the late listener on every run, so the second publish also changes the handler
    // list while it is being delivered.
    const EventHandlerOf<Scored> adder = [&](const Scored&) {
        journal.push_back("adder");
        bus.Subscribe<Scored>(OnScored(late));
    };
    bus.Subscribe<Scored>(adder);
    bus.Publish(Scored(1));
    EXPECT_THAT(journal, ElementsAre("adder"));
    bus.Publish(Scored(2));
    // The second publish starts with adder and late. The adder moves late to the end during that
    // run, yet late is called once, because delivery follows the list as it stood at the start.
    EXPECT_THAT(journal, ElementsAre("adder", "adder", "late:2"));
}

TEST(EventBusTest, AThrowingHandlerStopsThePublish) {
    std::vector<std::string> journal;
    Listener after(journal, "after");
    EventBus bus;
    // Subscribed first so that another handler is still waiting when the exception leaves. The bus
    // passes the exception on to the publisher.
    bus.Subscribe<Scored>([](const Scored&) { throw std::runtime_error("handler"); });
    bus.Subscribe<Scored>(OnScored(after));
    EXPECT_THROW(bus.Publish(Scored(1)), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

namespace {

class Recorder final : public IBusPreProcessor, public IBusPostProcessor {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void PreProcess(const PublishedEvent& event) override {
        // The converted event is dereferenced directly, so this recorder may only see events that
        // As<Scored>() can convert.
        journal_.push_back("pre " + name_ + ":" + std::to_string(event.As<Scored>()->points));
    }
    void PostProcess(const PublishedEvent&) override { journal_.push_back("post " + name_); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace

TEST(EventBusDecoratorTest, ProcessorsAndHooksAccumulateOnOneDecoratorInOrder) {
    std::vector<std::string> journal;
    Listener listener(journal, "handler");
    auto inner = std::make_shared<EventBus>();
    auto first = WithPreProcessor(inner, std::make_shared<Recorder>(journal, "1"));
    auto second = WithPreProcessor(first, std::make_shared<Recorder>(journal, "2"));
    // The return value can be ignored because the wrapper passed in is extended in place.
    WithPostProcessor(second, std::make_shared<Recorder>(journal, "3"));
    WithOnPublishingHook(second, [&](const IEvent&) { journal.push_back("publishing"); });
    WithOnPublishedHook(second, [&](const IEvent&) { journal.push_back("published"); });
    // Wrapping a decorator again returns the same object. A new layer for each call would make the
    // order depend on nesting.
    EXPECT_EQ(first, second);

    second->Subscribe<Scored>(OnScored(listener));
    second->Publish(Scored(4));
    // Pre-processors run in the order they were added, then the publishing hook, the handlers, the
    // post-processor and finally the published hook.
    EXPECT_THAT(journal, ElementsAre("pre 1:4", "pre 2:4", "publishing", "handler:4", "post 3", "published"));
}

TEST(EventBusDecoratorTest, ForwardingPublishesOnBothBusesAndSubscribesOnTheInnerOne) {
    std::vector<std::string> journal;
    Listener inner(journal, "inner");
    Listener other(journal, "other");
    auto innerBus = std::make_shared<EventBus>();
    auto otherBus = std::make_shared<EventBus>();
    auto forwarding = WithForwardingTo(innerBus, otherBus);
    forwarding->Subscribe<Scored>(OnScored(inner));
    otherBus->Subscribe<Scored>(OnScored(other));
    forwarding->Publish(Scored(6));
    // The inner bus delivers first. Had the subscription also reached the other bus, "inner:6"
    // would appear twice.
    EXPECT_THAT(journal, ElementsAre("inner:6", "other:6"));
    EXPECT_FALSE(otherBus->HasHandlerFor<Bonus>());
}

TEST(EventBusDecoratorTest, TrackingRemovesEverySubscriptionMadeThroughIt) {
    std::vector<std::string> journal;
    Listener a(journal, "a");
    Listener kept(journal, "kept");
    auto bus = std::make_shared<EventBus>();
    auto tracking = WithSubscriptionTracking(bus);
    tracking->Subscribe<Scored>(OnScored(a));
    tracking->Subscribe<Bonus>(EventHandlerOf<Bonus>::Bind<&Listener::OnBonus>(&a));
    // Made directly on the bus, so the tracker does not know of it and Dispose must leave it
    // alone.
    bus->Subscribe<Scored>(OnScored(kept));
    tracking->Dispose();

    bus->Publish(Scored(1));
    bus->Publish(Bonus(2));
    // Both event types were cleared for the tracked listener: otherwise "a:1" or "a bonus:2" would
    // be here too.
    EXPECT_THAT(journal, ElementsAre("kept:1"));

    // Still usable afterwards.
    tracking->Subscribe<Scored>(OnScored(a));
    bus->Publish(Scored(3));
    EXPECT_THAT(journal, ElementsAre("kept:1", "kept:3", "a:3"));
}

TEST(EventBusExtensionsTest, TheAutoUnsubscribeMayBeCalledMoreThanOnce) {
    std::vector<std::string> journal;
    Listener a(journal, "a");
    std::shared_ptr<IEventBus> bus = std::make_shared<EventBus>();
    const AutoUnsubscribeDelegate unsubscribe = SubscribeAndGenerateUnsubscribe<Scored>(bus, OnScored(a));
    bus->Publish(Scored(1));
    unsubscribe();
    // The handler is already gone, so this call has to do nothing instead of failing.
    unsubscribe();
    bus->Publish(Scored(2));
    EXPECT_THAT(journal, ElementsAre("a:1"));
}

TEST(LambdaDisposableTest, RunsItsCallbackOnceEvenWhenItThrew) {
    int calls = 0;
    LambdaDisposable disposable([&] {
        ++calls;
        throw std::runtime_error("dispose");
    });
    EXPECT_THROW(disposable.Dispose(), std::runtime_error);
    // The first run counts as done although it threw, so this call returns quietly and the
    // callback is not retried.
    disposable.Dispose();
    EXPECT_EQ(calls, 1);
}
