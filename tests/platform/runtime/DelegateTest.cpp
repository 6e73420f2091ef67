/*
 * Checks how delegates compare, call and expire, and how an event built from them orders, removes
 * and dispatches its handlers. Where a fixture test looks at calls, each handler appends a string
 * to the fixture's vector, so comparing that vector shows which handlers ran, with what argument
 * and in what order. Free functions carry no object, so they reach the vector through a file-wide
 * pointer set before each fixture test and cleared after it. The threaded test does without the
 * fixture and counts in an atomic, because its handler runs on a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <latch>
#include <thread>
#include <vector>

#include "Runtime/Delegate.hpp"

namespace {

// Null outside a DelegateTest, and the free handlers dereference it, so they may be called only
// while such a test runs.
std::vector<std::string>* g_calls = nullptr;

void FreeHandler(int value) { g_calls->push_back("free " + std::to_string(value)); }
void OtherFreeHandler(int value) { g_calls->push_back("other " + std::to_string(value)); }

// Borrows the vector, which must be set before OnValue or OnOther is called and must outlive the
// listener.
struct Listener {
    std::string name;
    std::vector<std::string>* calls = nullptr;
    void OnValue(int value) { calls->push_back(name + " " + std::to_string(value)); }
    void OnOther(int value) { calls->push_back(name + " other " + std::to_string(value)); }
    int Twice(int value) const { return 2 * value; }
};

using Handler = Runtime::Delegate<void(int)>;

class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    // The framework builds a new fixture object for each test, so this starts empty every time.
    std::vector<std::string> calls;
};

TEST_F(DelegateTest, IdentityRules) {
    Listener a{"a", &calls};
    Listener b{"b", &calls};
    const auto lambda = [](int) {};
    // Wrapped once and then copied, so the pair must be equal; the table also wraps the same
    // lambda twice and expects inequality. Identity comes from the wrapping, not from the
    // closure's type.
    const Handler lambdaDelegate = lambda;
    const Handler lambdaCopy = lambdaDelegate;

    struct Case {
        const char* what;
        Handler left;
        Handler right;
        bool equal;
    };
    const Case cases[] = {
        {"empty delegates", Handler(), Handler(), true},
        {"same free function", Handler(&FreeHandler), Handler(&FreeHandler), true},
        {"different free functions", Handler(&FreeHandler), Handler(&OtherFreeHandler), false},
        {"member bound twice", Handler::Bind<&Listener::OnValue>(&a), Handler::Bind<&Listener::OnValue>(&a), true},
        {"same method, other target", Handler::Bind<&Listener::OnValue>(&a), Handler::Bind<&Listener::OnValue>(&b), false},
        {"same target, other method", Handler::Bind<&Listener::OnValue>(&a), Handler::Bind<&Listener::OnOther>(&a), false},
        {"copies of one lambda delegate", lambdaDelegate, lambdaCopy, true},
        {"one lambda wrapped twice", Handler(lambda), Handler(lambda), false},
        {"free function against empty", Handler(&FreeHandler), Handler(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
    }
}

TEST_F(DelegateTest, CallsEachKindOfTarget) {
    Listener a{"a", &calls};
    Handler{&FreeHandler}(1);
    Handler::Bind<&Listener::OnValue>(&a)(2);
    Handler([this](int v) { calls.push_back("lambda " + std::to_string(v)); })(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"free 1", "a 2", "lambda 3"}));

    // The cast makes the bound target a pointer to const, which works because Twice is const;
    // Target still yields the address of a.
    const auto twice = Runtime::Delegate<int(int)>::Bind<&Listener::Twice>(static_cast<const Listener*>(&a));
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(twice.Target(), &a);
}

TEST_F(DelegateTest, EmptyDelegateThrowsLikeANullDelegate) {
    const Handler empty;
    EXPECT_FALSE(empty);
    // A plain call on an empty delegate throws, while TryInvoke reports false. A weak delegate
    // whose target has died differs: there the plain call does nothing.
    EXPECT_THROW(empty(1), Runtime::NullReferenceException);
    EXPECT_FALSE(empty.TryInvoke(1));
}

TEST_F(DelegateTest, WeakListenerIsDeadAfterReset) {
    auto listener = std::make_shared<Listener>(Listener{"weak", &calls});
    // The weak pointer adds no ownership, so listener stays the sole owner and the reset below
    // destroys the object.
    const Handler weak = Handler::Bind<&Listener::OnValue>(std::weak_ptr<Listener>(listener));
    const auto sameWeak = Runtime::WeakDelegate::Bind<&Listener::OnValue>(std::weak_ptr<Listener>(listener));
    EXPECT_TRUE(weak == sameWeak);
    EXPECT_TRUE(weak.IsAlive());
    EXPECT_TRUE(weak.TryInvoke(1));

    listener.reset();
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_FALSE(weak.TryInvoke(2));
    weak(3);  // a dead target: nothing happens
    EXPECT_EQ(weak.Target(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"weak 1"}));
}

TEST_F(DelegateTest, EventRemovesTheLastMatchingEntry) {
    Listener a{"a", &calls};
    Listener b{"b", &calls};
    Runtime::Event<int> event;
    event += Handler::Bind<&Listener::OnValue>(&a);
    event += Handler::Bind<&Listener::OnValue>(&b);
    event += Handler::Bind<&Listener::OnValue>(&a);
    // The list is a, b, a before this. Taking out the last match leaves a, b; taking out the first
    // would leave b, a, which has the same count, so only the recorded order tells them apart.
    event -= Handler::Bind<&Listener::OnValue>(&a);
    EXPECT_EQ(event.Count(), 2u);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "b 1"}));

    EXPECT_FALSE(event.Remove(Handler(&FreeHandler)));
    event.Clear();
    EXPECT_TRUE(event.Empty());
}

TEST_F(DelegateTest, HandlersMayUnsubscribeAndSubscribeDuringADispatch) {
    Runtime::Event<int> event;
    // Declared before first, which captures it by reference and reads it at dispatch time, so it
    // must be assigned before Invoke.
    Handler second;
    const Handler first = [&](int v) {
        calls.push_back("first " + std::to_string(v));
        event -= second;  // still runs in this dispatch: it is in the snapshot
        // Joins the event but not the running snapshot, so it never sees 1. It uses only the
        // fixture's vector, so it stays usable after first returns.
        event += [&](int w) { calls.push_back("late " + std::to_string(w)); };
    };
    second = [&](int v) { calls.push_back("second " + std::to_string(v)); };
    event += first;
    event += second;

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    // The event now holds first and the late handler. Without this removal, first would run again
    // and add another late handler.
    event -= first;
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
}

TEST_F(DelegateTest, DeadWeakHandlerIsSkippedByTheEvent) {
    auto listener = std::make_shared<Listener>(Listener{"weak", &calls});
    Runtime::Event<int> event;
    event += Handler::Bind<&Listener::OnValue>(std::weak_ptr<Listener>(listener));
    // Added after the weak handler, so its call shows that the dispatch carries on past a dead
    // entry.
    event += &FreeHandler;
    listener.reset();
    event.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"free 5"}));
}

// Run under ThreadSanitizer: a dispatch on one thread while another adds and removes.
TEST(EventThreads, HandlersAddedAndRemovedWhileAnotherThreadDispatches) {
    Runtime::Event<int> event;
    std::atomic<int> seen{0};
    const Runtime::Delegate<void(int)> counting = [&](int value) { seen += value; };
    event += counting;
    std::atomic<bool> done{false};
    std::latch dispatching(1);
    std::thread dispatcher([&] {
        // One full dispatch before the latch opens guarantees that seen is at least 1, whatever
        // the scheduling.
        event.Invoke(1);
        dispatching.count_down();
        while (!done) {
            event.Invoke(1);
        }
    });
    // The changes start once the other thread is dispatching, however the threads are scheduled.
    dispatching.wait();
    for (int i = 0; i < 2000; ++i) {
        const Runtime::Delegate<void(int)> extra = [](int) {};
        event += extra;
        // Removes the very delegate that was added, so each round brings the count back to 1.
        event -= extra;
    }
    done = true;
    // Must come before the locals the thread uses go out of scope, and destroying a thread that is
    // still joinable would end the program.
    dispatcher.join();
    EXPECT_EQ(event.Count(), 1U);
    EXPECT_GT(seen.load(), 0);
}

}  // namespace
