// The stand-ins' subscriber list: no call to a subscriber after its removal returned, a
// removal from inside the subscriber's own call, notification order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "StandinCore/Subscribers.hpp"

namespace {

// What a game hands over as user data: freed, in a real game, once it has unsubscribed.
struct State {
    std::atomic<bool> left{false};
    std::atomic<int> callsAfterLeaving{0};
};

struct Subscriber {
    void (*callback)(void*) = nullptr;
    void* userData = nullptr;
};

void Called(void* data) {
    auto& state = *static_cast<State*>(data);
    std::this_thread::yield();  // widens the window between the copy and the use
    if (state.left) {
        ++state.callsAfterLeaving;
    }
}

// Run under ThreadSanitizer too: one thread notifies without pause while another
// subscribes and unsubscribes; no call may land after the unsubscribe returned.
TEST(SubscriberList, NoCallReachesASubscriberOnceItsRemovalHasReturned) {
    StandinCore::SubscriberList<Subscriber> list;
    std::atomic<bool> done{false};
    std::thread notifier([&] {
        while (!done) {
            list.Notify([](const Subscriber& s) { s.callback(s.userData); });
        }
    });
    int late = 0;
    for (int64_t round = 1; round <= 5000; ++round) {
        State state;
        list.Add(round, {&Called, &state});
        std::this_thread::yield();
        list.Remove(round);
        state.left = true;
        std::this_thread::yield();
        late += state.callsAfterLeaving.load();
    }
    done = true;
    notifier.join();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(list.Count(), 0U);
}

TEST(SubscriberList, ASubscriberRemovingItselfReturnsAndIsNotCalledAgain) {
    StandinCore::SubscriberList<int> list;
    std::vector<int> calls;
    list.Add(1, 10);
    list.Add(2, 20);
    const auto notify = [&] {
        list.Notify([&](const int value) {
            calls.push_back(value);
            if (value == 10) {
                list.Remove(1);  // from inside its own call: does not wait for itself
            }
        });
    };
    notify();
    notify();
    EXPECT_THAT(calls, ::testing::ElementsAre(10, 20, 20));
}

TEST(SubscriberList, RemoveIfTakesEveryMatchAndNotifyKeepsHandleOrder) {
    StandinCore::SubscriberList<int> list;
    list.Add(3, 30);
    list.Add(1, 10);
    list.Add(2, 11);
    list.RemoveIf([](const int value) { return value == 11; });
    std::vector<int> seen;
    list.Notify([&](const int value) { seen.push_back(value); });
    EXPECT_THAT(seen, ::testing::ElementsAre(10, 30));
}

}  // namespace
