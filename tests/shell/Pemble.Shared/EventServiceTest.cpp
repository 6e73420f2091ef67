/*
 * Checks how EventService stores and calls handlers. Handlers are kept in one list per event type
 * and called in the order of subscription, and a type disappears once its last handler is gone.
 * Listeners write to a shared log, so its content shows who was called, how often and in which
 * order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Pemble/Shared/Services/EventService.hpp"

using Pemble::Shared::EventDelegate;
using Pemble::Shared::EventService;
using Pemble::Shared::IEvent;

namespace {

struct Ping : IEvent {
    int value = 0;
};
struct BasePing : IEvent {};
// The extra level lets a test tell the type used at the call from the type of the value.
struct DerivedPing : BasePing {};

// Records calls; its handlers are bound by (target, method), so a rebuilt handler is equal.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnPing(const Ping& ping) { log->push_back(name + std::to_string(ping.value)); }
    void OnBase(const BasePing&) { log->push_back(name + "base"); }
    EventDelegate<Ping> Handler() { return EventDelegate<Ping>::Bind<&Listener::OnPing>(this); }
};

class EventServiceTest : public ::testing::Test {
protected:
    EventService bus;
    // Declared before the listeners, which hold a pointer to it.
    std::vector<std::string> log;
    Listener a{&log, "A"};
    Listener b{&log, "B"};
};

}  // namespace

TEST_F(EventServiceTest, TriggerWithoutSubscribersDoesNothing) {
    bus.Trigger(Ping{});
    bus.Unsubscribe(a.Handler());  // no list for the type: nothing happens
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.SubscribedTypeCount(), 0u);
}

TEST_F(EventServiceTest, DuplicatesAreCalledTwiceAndUnsubscribeRemovesTheLastEqual) {
    bus.Subscribe(a.Handler());
    bus.Subscribe(b.Handler());
    bus.Subscribe(a.Handler());
    bus.Trigger(Ping{{}, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "A1"}));

    log.clear();
    bus.Unsubscribe(a.Handler());  // a freshly built, equal handler
    bus.Trigger(Ping{{}, 2});
    // The list was A, B, A. Removing the last A leaves A, B. Removing the first would have given
    // B2, A2.
    EXPECT_EQ(log, (std::vector<std::string>{"A2", "B2"}));
}

TEST_F(EventServiceTest, UnsubscribingTheLastHandlerDropsTheType) {
    bus.Subscribe(a.Handler());
    // Same method but another target, so its handler is not equal to the one from a.
    Listener stranger{&log, "S"};
    bus.Unsubscribe(stranger.Handler());  // never subscribed: list unchanged
    EXPECT_EQ(bus.SubscribedTypeCount(), 1u);
    bus.Unsubscribe(a.Handler());
    EXPECT_EQ(bus.SubscribedTypeCount(), 0u);
    bus.Trigger(Ping{});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventServiceTest, ChangesDuringATriggerTakeEffectNextTime) {
    // Declared empty first so that the lambda can refer to it and unsubscribe itself.
    EventDelegate<Ping> self;
    self = [&](const Ping&) {
        log.push_back("self");
        bus.Unsubscribe(self);
        bus.Subscribe(b.Handler());
    };
    bus.Subscribe(self);
    bus.Trigger(Ping{{}, 1});
    // B joined during this trigger but was not called, since the running trigger works on the
    // handlers it started with.
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    log.clear();
    bus.Trigger(Ping{{}, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"B2"}));
}

TEST_F(EventServiceTest, AThrowingHandlerStopsTheRest) {
    bus.Subscribe(EventDelegate<Ping>([](const Ping&) { throw std::runtime_error("boom"); }));
    bus.Subscribe(a.Handler());
    // The exception passes through Trigger to the caller, and A, next in line, is not reached.
    EXPECT_THROW(bus.Trigger(Ping{}), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventServiceTest, TheKeyIsTheStatedTypeNotTheValuesType) {
    bus.Subscribe(EventDelegate<BasePing>::Bind<&Listener::OnBase>(&a));
    bus.Trigger(DerivedPing{});  // keyed by DerivedPing: no handler
    EXPECT_TRUE(log.empty());
    // Naming the type at the call selects the BasePing list, although the value passed is a
    // DerivedPing.
    bus.Trigger<BasePing>(DerivedPing{});
    EXPECT_EQ(log, (std::vector<std::string>{"Abase"}));
}
