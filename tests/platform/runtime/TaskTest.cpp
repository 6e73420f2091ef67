/*
 * Exercises coroutine tasks whose continuations run on a queue that the test pumps by hand.
 * Completing a TaskCompletionSource only queues the coroutines waiting on it; Drain resumes them,
 * and Advance moves the clock that delays depend on. The coroutines below write to a shared list
 * of steps, so the tests can compare the exact order of events. Queue and log sink are
 * process-wide, so they must be reset around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Log.hpp"
#include "Runtime/MainThreadQueue.hpp"
#include "Runtime/Task.hpp"

namespace {

using Runtime::MainThreadQueue;
using Runtime::Task;
using Runtime::TaskCompletionSource;

class TaskTest : public ::testing::Test {
protected:
    // The queue is a single shared instance, so callbacks or timers left by an earlier test would
    // otherwise run in this one.
    void SetUp() override {
        MainThreadQueue::ResetForTests();
        Runtime::SetLogSink([this](Runtime::LogLevel level, std::string_view text) {
            // The level goes into the text, so one comparison checks both severity and message.
            logged.push_back((level == Runtime::LogLevel::Error ? "error: " : "other: ") + std::string(text));
        });
    }
    // Waiting coroutines hold references to steps and the sink captures this, so both are dropped
    // while the fixture's members still exist.
    void TearDown() override {
        MainThreadQueue::ResetForTests();
        Runtime::SetLogSink({});
    }
    static MainThreadQueue& Queue() { return MainThreadQueue::Instance(); }

    std::vector<std::string> steps;
    std::vector<std::string> logged;
};

// Takes the task, not the source: a frame holding its own producer could never be released.
Task<int> AwaitSource(Task<int> task, std::vector<std::string>& steps, std::string name) {
    // Runs during the call itself, up to the first wait that has to suspend. The task and the name
    // are taken by value because the frame outlives the call; steps is a reference and must
    // outlive the frame.
    steps.push_back(name + " start");
    const int value = co_await task;
    steps.push_back(name + " got " + std::to_string(value));
    // Adding one makes this result differ from the source's, so a chained value shows which stages
    // it passed through.
    co_return value + 1;
}

// Awaits inner once and records nothing before that, so a pending inner leaves no step. The factor
// of ten marks its stage: 5 becomes 50.
Task<int> AwaitTwice(Task<int> inner, std::vector<std::string>& steps) {
    const int value = co_await inner;
    steps.push_back("outer got " + std::to_string(value));
    co_return value * 10;
}

TEST_F(TaskTest, ContinuationsRunInOrderWhenTheQueueIsDrained) {
    TaskCompletionSource<int> source;
    const Task<int> first = AwaitSource(source.Task(), steps, "a");
    const Task<int> second = AwaitSource(source.Task(), steps, "b");
    const Task<int> outer = AwaitTwice(first, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"a start", "b start"}));

    source.SetResult(4);
    EXPECT_EQ(steps.size(), 2u) << "completion only queues continuations";
    // Drain runs what was queued when it began and returns that count. Resuming a completes first,
    // which queues outer for the next drain, so the count is 2 and not 3.
    EXPECT_EQ(Queue().Drain(), 2u);
    EXPECT_EQ(steps, (std::vector<std::string>{"a start", "b start", "a got 4", "b got 4"}));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(outer.IsCompleted()) << "the outer continuation was queued during the drain";

    Queue().Drain();
    EXPECT_EQ(steps.back(), "outer got 5");
    // 4 from the source, plus 1 in AwaitSource, times 10 in AwaitTwice.
    EXPECT_EQ(outer.Result(), 50);
    EXPECT_EQ(second.Result(), 5);
}

// A finished task does not suspend its awaiter, so the coroutine is done before the call returns
// and the queue stays empty.
TEST_F(TaskTest, AwaitingACompletedTaskContinuesInline) {
    const Task<int> outer = AwaitTwice(Task<int>::FromResult(7), steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer got 7"}));
    EXPECT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 70);
    EXPECT_EQ(Queue().PendingCount(), 0u);
}

// With a completed task the throw happens during the call, yet it is stored in the returned task
// and does not reach the caller. With a pending one it happens inside Drain.
Task<void> Throws(Task<void> before) {
    co_await before;
    throw std::runtime_error("boom");
}

Task<void> ThrowsCanceled() {
    // This await makes the function a coroutine. Without it the exception would leave the call
    // directly instead of being kept in a task.
    co_await Runtime::CompletedTask();
    throw Runtime::OperationCanceledException("stopped");
}

TEST_F(TaskTest, FaultsAndCancellationAreKeptAndRethrown) {
    const Task<void> faulted = Throws(Runtime::CompletedTask());
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);

    const Task<void> canceled = ThrowsCanceled();
    // The exception type decides the state: OperationCanceledException gives a canceled task,
    // where the runtime_error above gives a faulted one.
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_THROW(canceled.Result(), Runtime::OperationCanceledException);

    TaskCompletionSource<int> pending;
    // Reading the result of a pending task throws; it does not block, since waiting on the thread
    // that drains the queue could not end.
    EXPECT_THROW((void)pending.Task().Result(), Runtime::InvalidOperationException);
}

TEST_F(TaskTest, CompletionSourceRefusesASecondOutcome) {
    const std::string already =
        "An attempt was made to transition a task to a final state when it had already completed.";
    TaskCompletionSource<int> source;
    source.SetResult(1);
    // The Try forms report a refused outcome by returning false, the plain forms by throwing.
    // Either way the first result stays, as the final check on 1 shows.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("x"))));
    try {
        source.SetResult(3);
        ADD_FAILURE() << "SetResult on a completed task did not throw";
    } catch (const Runtime::InvalidOperationException& e) {
        EXPECT_EQ(e.what(), already);
    }
    EXPECT_THROW(source.SetCanceled(), Runtime::InvalidOperationException);
    EXPECT_EQ(source.Task().Result(), 1);

    TaskCompletionSource<void> canceled;
    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_THROW(canceled.SetResult(), Runtime::InvalidOperationException);
}

// The sources finish in the reverse of list order, so a result ordered by completion would read
// differently. No Drain is called, so the combined task completes within the last SetResult.
TEST_F(TaskTest, WhenAllCollectsResultsInListOrderOrTheFirstFault) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<int> b;
    const Task<std::vector<int>> all = Runtime::WhenAll(std::vector<Task<int>>{a.Task(), b.Task(), Task<int>::FromResult(3)});
    b.SetResult(2);
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult(1);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    TaskCompletionSource<void> ok;
    TaskCompletionSource<void> bad;
    // The fault arrives before the other task succeeds and must survive that success. The state is
    // read after both have finished, so the test does not settle whether the fault alone completes
    // the combined task.
    const Task<void> failed = Runtime::WhenAll(std::vector<Task<void>>{ok.Task(), bad.Task()});
    bad.SetException(std::make_exception_ptr(std::runtime_error("bad")));
    ok.SetResult();
    EXPECT_TRUE(failed.IsFaulted());
    // An empty list has nothing to wait for and is complete at once, whereas WhenAny refuses an
    // empty list because no task could finish first.
    EXPECT_TRUE(Runtime::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAnyCompletesWithTheFirstToFinish) {
    TaskCompletionSource<int> slow;
    TaskCompletionSource<int> fast;
    const Task<Task<int>> any = Runtime::WhenAny(std::vector<Task<int>>{slow.Task(), fast.Task()});
    EXPECT_FALSE(any.IsCompleted());
    fast.SetResult(9);
    slow.SetResult(1);
    ASSERT_TRUE(any.IsCompleted());
    // The result is the winning task itself, not its value, and the later finish of slow does not
    // change it.
    EXPECT_TRUE(any.Result() == fast.Task());
    EXPECT_THROW((void)Runtime::WhenAny(std::vector<Task<int>>{}), Runtime::ArgumentException);
}

Task<void> WaitThenRecord(double seconds, std::vector<std::string>& steps) {
    co_await Runtime::Delay(seconds);
    steps.push_back("waited");
}

TEST_F(TaskTest, DelayCompletesWhenTheQueueClockAdvances) {
    const Task<void> waiting = WaitThenRecord(1.0, steps);
    // Nine steps make about 0.9 seconds, so nothing may fire yet. Adding 0.1 ten times in doubles
    // gives 0.9999999999999999, so a clock that summed this way and compared exactly would miss
    // the tenth step.
    for (int frame = 0; frame < 9; ++frame) {
        Queue().Advance(0.1);
        Queue().Drain();
    }
    EXPECT_TRUE(steps.empty());
    Queue().Advance(0.1);
    Queue().Drain();
    EXPECT_EQ(steps, (std::vector<std::string>{"waited"}));
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

Task<void> WaitThenNote(double seconds, std::vector<std::string>& steps, std::string name) {
    co_await Runtime::Delay(seconds);
    steps.push_back(std::move(name));
}

// Timers that come due on the same tick all fire, in the order they were added, however
// far apart they were added; none is lost (a lost one would leave its Delay hanging).
TEST_F(TaskTest, DelaysDueOnTheSameTickAllComplete) {
    const Task<void> a = WaitThenNote(0.5, steps, "a");
    const Task<void> b = WaitThenNote(0.5, steps, "b");
    Queue().Advance(0.2);
    // Added at 0.2 with a delay of 0.3, so it falls due at 0.5 together with a and b.
    const Task<void> c = WaitThenNote(0.3, steps, "c");
    EXPECT_EQ(Queue().TimerCount(), 3u);
    Queue().Advance(0.3);
    Queue().Drain();
    EXPECT_EQ(steps, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_TRUE(c.IsCompletedSuccessfully());
    EXPECT_EQ(Queue().TimerCount(), 0u);
}

TEST_F(TaskTest, FireAndForgetLogsAnUnhandledException) {
    TaskCompletionSource<void> gate;
    // The gate is still pending, so the exception is thrown later, inside Drain, when no caller is
    // left to catch it; the log is where it shows up.
    Runtime::FireAndForget(Throws(gate.Task()));
    EXPECT_TRUE(logged.empty());
    gate.SetResult();
    Queue().Drain();
    EXPECT_EQ(logged, (std::vector<std::string>{"error: boom"}));
}

TEST_F(TaskTest, ResultCanBeSetFromAnotherThread) {
    TaskCompletionSource<int> source;
    const Task<int> awaiting = AwaitSource(source.Task(), steps, "t");
    // The lambda holds its own copy of the source, and both copies complete the same task.
    std::thread worker([source]() mutable { source.SetResult(41); });
    worker.join();
    EXPECT_FALSE(awaiting.IsCompleted()) << "the continuation waits for the main thread";
    Queue().Drain();
    EXPECT_EQ(awaiting.Result(), 42);
}

TEST_F(TaskTest, AbandonedAndDiscardedWaitsAreReleased) {
    // A wait whose producer is gone, and one whose queued continuation is dropped by a
    // reset: neither resumes, and neither frame leaks (checked by the sanitizer build).
    {
        TaskCompletionSource<int> dropped;
        const Task<int> waiting = AwaitSource(dropped.Task(), steps, "never");
        (void)waiting;
    }
    Task<int> orphan;
    {
        TaskCompletionSource<int> gone;
        orphan = gone.Task();
    }
    // The producer is already gone when this wait begins. The coroutine still runs up to its await
    // and then stays suspended.
    const Task<int> late = AwaitSource(orphan, steps, "late");
    EXPECT_FALSE(late.IsCompleted());

    TaskCompletionSource<int> source;
    const Task<int> queued = AwaitSource(source.Task(), steps, "queued");
    source.SetResult(1);
    // The continuation is already queued here, so the reset discards it and the following Drain
    // has nothing to resume.
    MainThreadQueue::ResetForTests();
    Queue().Drain();
    EXPECT_EQ(steps, (std::vector<std::string>{"never start", "late start", "queued start"}));
    EXPECT_FALSE(queued.IsCompleted());
}

}  // namespace

// Uses no fixture, so it resets the queue and the sink itself. The callbacks refer to locals, and
// the final reset keeps any from outliving them.
TEST(MainThreadQueue, PostFromAnotherThreadRunsOnTheNextDrain) {
    MainThreadQueue::ResetForTests();
    MainThreadQueue& queue = MainThreadQueue::Instance();
    std::vector<std::string> order;
    // Starts as true so that the check fails unless the worker really stored false.
    bool workerSawMainThread = true;
    std::thread worker([&]() {
        workerSawMainThread = queue.IsMainThread();
        queue.Post([&]() { order.push_back("from worker"); });
    });
    // Joining first makes the flag safe to read and fixes the order: the worker's callback is
    // queued ahead of the next one.
    worker.join();
    EXPECT_FALSE(workerSawMainThread);
    EXPECT_TRUE(queue.IsMainThread());

    queue.Post([&]() {
        order.push_back("first");
        // Posted during a drain, so it waits for the following one. There it runs before the
        // delayed callback, which comes due later.
        queue.Post([&]() { order.push_back("posted while draining"); });
        throw std::runtime_error("a failing callback does not stop the drain");
    });
    Runtime::SetLogSink([](Runtime::LogLevel, std::string_view) {});
    queue.PostDelayed(0.5, [&]() { order.push_back("delayed"); });
    // The callback that throws is counted too.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"from worker", "first"}));
    queue.Advance(0.5);
    queue.Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"from worker", "first", "posted while draining", "delayed"}));
    Runtime::SetLogSink({});
    MainThreadQueue::ResetForTests();
}
