/*
 * Checks the listener list of a signal: who is called, in what order, and when changes take
 * effect. Outside an emission, adding and removing act at once; during one they are queued and
 * applied in order when the outermost emission completes. Strong listeners are matched by target
 * and method, while weak ones do not keep their target alive and are dropped once it is gone.
 * Recorders write their names into one shared list, so tests can compare whole call sequences.
 */
#include <gtest/gtest.h>

#include <Runtime/Delegate.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>
#include <vector>

#include "vesk/Signals/Signal.hpp"

using vesk::Signals::Signal;

namespace {

// Records calls under a name so tests can read the order of calls.
struct Recorder {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnEmit() { calls->push_back(name); }
    void OnValue(int value) { calls->push_back(name + std::to_string(value)); }
};

void FreeListener() {}

class SignalTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    Recorder a{&calls, "A"};
    Recorder b{&calls, "B"};
    Signal<> signal;

    // Builds a new listener on each call, so removal in these tests depends on listeners comparing
    // equal, not on keeping the one that was added.
    Signal<>::Listener Strong(Recorder& r) { return Signal<>::Listener::Bind<&Recorder::OnEmit>(&r); }
};

}  // namespace

TEST_F(SignalTest, SameListenerTwiceIsCalledTwiceUntilOneRemove) {
    signal.AddListener(Strong(a));
    signal.AddListener(Strong(a));
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
    calls.clear();
    signal.RemoveListener(Strong(a));  // bound again: equal by (target, method)
    signal.Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
}

TEST_F(SignalTest, ListenerAddedDuringEmitIsCalledFromTheNextEmit) {
    bool added = false;
    signal.AddListener([&] {
        if (!added) {
            added = true;
            signal.AddListener(Strong(b));
        }
    });
    signal.Emit();
    EXPECT_TRUE(calls.empty());
    signal.Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
}

TEST_F(SignalTest, ListenerRemovedDuringEmitIsStillCalledInIt) {
    // The removal comes before b's turn, yet it is queued, so b is still called in this emission
    // and is gone in the next.
    signal.AddListener([&] { signal.RemoveListener(Strong(b)); });
    signal.AddListener(Strong(b));
    signal.Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
    calls.clear();
    signal.Emit();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalTest, ResetAndAddDuringEmitApplyInArrivalOrder) {
    struct Case {
        bool resetFirst;
        std::size_t remaining;
    };
    // Reset then add leaves the added listener, a count of 1. Add then reset clears that one too,
    // a count of 0. Applying the queue in another order would swap or merge these results.
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        Signal<> local;
        int runs = 0;
        local.AddListener([&] {
            if (runs++ > 0) {
                return;
            }
            if (c.resetFirst) {
                local.Reset();
                local.AddListener(Strong(a));
            } else {
                local.AddListener(Strong(a));
                local.Reset();
            }
        });
        local.Emit();
        EXPECT_EQ(local.ListenerCount(), c.remaining);
    }
}

TEST_F(SignalTest, DeadWeakListenerIsSkippedAndDropped) {
    auto weakTarget = std::make_shared<Recorder>(Recorder{&calls, "W"});
    signal.AddListener(Strong(a));
    signal.AddWeakListener(Runtime::WeakDelegate::Bind<&Recorder::OnEmit>(weakTarget));
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "W"}));

    weakTarget.reset();  // the signal did not keep it alive
    calls.clear();
    signal.Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    EXPECT_EQ(signal.ListenerCount(), 1u);  // the dead last slot was removed
}

TEST_F(SignalTest, WeakListenerRefusalsHappenAtOnceEvenDuringEmit) {
    try {
        signal.AddWeakListener(&FreeListener);
        ADD_FAILURE();
    } catch (const Runtime::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Static Methods not supported. Use AddListener instead");
    }
    EXPECT_THROW(signal.AddWeakListener(Signal<>::Listener()), Runtime::NullReferenceException);

    bool refused = false;
    signal.AddListener([&] {
        try {
            // A lambda has no object to hold weakly, so it is refused. The exception is caught
            // inside the listener, which lets the emission complete and apply whatever was queued.
            signal.AddWeakListener([] {});
        } catch (const Runtime::ArgumentException&) {
            refused = true;
        }
    });
    signal.Emit();
    EXPECT_TRUE(refused);
    EXPECT_EQ(signal.ListenerCount(), 1u);  // nothing was queued
}

TEST_F(SignalTest, RemoveWeakListenerMatchesTargetIdentity) {
    auto first = std::make_shared<Recorder>(Recorder{&calls, "1"});
    auto second = std::make_shared<Recorder>(Recorder{&calls, "2"});
    signal.AddWeakListener(Runtime::WeakDelegate::Bind<&Recorder::OnEmit>(first));
    // Same method and equal type but a different object, so nothing may be removed.
    signal.RemoveWeakListener(Runtime::WeakDelegate::Bind<&Recorder::OnEmit>(second));
    signal.RemoveListener(Runtime::WeakDelegate::Bind<&Recorder::OnEmit>(first));  // strong removal never matches weak
    EXPECT_EQ(signal.ListenerCount(), 1u);
    signal.RemoveWeakListener(Runtime::WeakDelegate::Bind<&Recorder::OnEmit>(first));
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST_F(SignalTest, EmitWithoutListenersLeavesTheSignalIdle) {
    // If an empty emission left the signal marked as emitting, the add below would be queued and
    // the count would be 0.
    signal.Emit();
    signal.AddListener(Strong(a));  // applied at once: not emitting
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST_F(SignalTest, ThrowingListenerKeepsChangesQueuedUntilACompleteEmit) {
    bool fail = true;
    signal.AddListener([&] {
        if (fail) {
            throw std::runtime_error("boom");
        }
    });
    signal.AddListener(Strong(a));
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    EXPECT_TRUE(calls.empty());  // later listeners were not called

    // The exception cut the emission short before its end, so the count stays at 2. The next
    // complete emission calls the first listener and A, then applies the add, which gives 3
    // without b having been called.
    signal.AddListener(Strong(b));  // still emitting: queued
    EXPECT_EQ(signal.ListenerCount(), 2u);
    fail = false;
    signal.Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    EXPECT_EQ(signal.ListenerCount(), 3u);
}

TEST_F(SignalTest, ArgumentsReachListeners) {
    Signal<int> values;
    values.AddListener(Signal<int>::Listener::Bind<&Recorder::OnValue>(&a));
    values.Emit(7);
    Signal<int, std::string, bool, double, char> five;
    std::string seen;
    five.AddListener([&](int n, std::string s, bool f, double d, char c) {
        // The parts join to 1, x, t, 2 and z. The cast to int keeps the double from printing as
        // 2.000000.
        seen = std::to_string(n) + s + (f ? "t" : "f") + std::to_string(static_cast<int>(d)) + c;
    });
    five.Emit(1, "x", true, 2.0, 'z');
    EXPECT_EQ(calls, std::vector<std::string>{"A7"});
    EXPECT_EQ(seen, "1xt2z");
}

TEST_F(SignalTest, NestedEmitDoesNotChangeTheListUnderTheOuterEmit) {
    int depth = 0;
    signal.AddListener([&] {
        // The counter stops the recursion after one nested emission. The inner emission calls A,
        // then the outer one goes on and calls A again. The queued b is in neither, but the final
        // count of 3 includes it.
        if (depth++ == 0) {
            signal.AddListener(Strong(b));
            signal.Emit();  // the add stays queued until the outer emission ends
        }
    });
    signal.AddListener(Strong(a));
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(signal.ListenerCount(), 3u);
}
