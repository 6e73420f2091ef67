/*
 * Exercises one-shot asynchronous operations, the functions that chain them, a scheduler that runs
 * actions one at a time, and operations backed by coroutines. An operation goes from in progress
 * to succeeded or failed once, and its handlers run inside the call that finishes it, so many
 * tests run synchronously and compare a journal of strings. The coroutine tests advance by
 * stepping engine frames instead. An exception from a handler or from an action's start does not
 * stop the work queued behind it: the first one is rethrown to the caller that set things going,
 * and later ones go to the log of the global context.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/Exceptions.hpp>

#include <any>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "KitLogCapture.hpp"
#include "KitRoutineRunner.hpp"
#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Async/Async.hpp"
#include "Vesk/Shared/Common/Async/AsyncActionScheduler.hpp"
#include "Vesk/Shared/Common/Async/AsyncExtensions.hpp"
#include "Vesk/Shared/Common/Async/AsyncExtensionsFallbackTo.hpp"
#include "Vesk/Shared/Common/Async/AsyncExtensionsThen.hpp"
#include "Vesk/Shared/Common/Async/CoroutineAsyncAction.hpp"
#include "Vesk/Shared/Common/Async/CoroutineRunnerExtensions.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::AsyncActionScheduling;
using ::testing::ElementsAre;

namespace {

// Turns the expected exception into its message so that a test can compare text. Another exception
// type passes through and fails the test, while a call that throws nothing gives "no error", which
// matches none of the expected messages.
template <typename Call>
std::string InvalidOperationText(Call call) {
    try {
        call();
    } catch (const Runtime::InvalidOperationException& error) {
        return error.what();
    }
    return "no error";
}

// The message of the error an operation failed with.
std::string FailureText(const IAsync<>& operation) {
    // The pointer form of any_cast gives null for an empty context or another stored type instead
    // of throwing, so a failure that carries a plain string ends in "no error context".
    const auto* const error = std::any_cast<std::exception_ptr>(&operation.Context());
    if (error == nullptr || !*error) {
        return "no error context";
    }
    try {
        std::rethrow_exception(*error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

TEST(AsyncTest, AHandlerRunsOnceAtTheEndOrAtOnceWhenAlreadyFinished) {
    std::vector<std::string> journal;
    auto running = std::make_shared<Async<>>();
    running->AddStateChanged([&](IAsync<>&) { journal.push_back("early"); });
    EXPECT_TRUE(journal.empty());
    running->Finish();
    // The operation has already finished, so AddStateChanged calls this handler itself before it
    // returns.
    running->AddStateChanged([&](IAsync<>&) { journal.push_back("late"); });
    EXPECT_THAT(journal, ElementsAre("early", "late"));
    EXPECT_TRUE(IsSuccess(*running));
    EXPECT_FALSE(running->Context().has_value());
}

TEST(AsyncTest, RemovingAHandlerBeforeTheEndKeepsItFromRunning) {
    int calls = 0;
    const AsyncStateChangedDelegate handler = [&](IAsync<>&) { ++calls; };
    auto running = std::make_shared<Async<>>();
    running->AddStateChanged(handler);
    running->AddStateChanged(handler);
    // The handler was added twice and one removal takes away one registration, so Finish still
    // calls it once.
    running->RemoveStateChanged(handler);
    running->Finish();
    EXPECT_EQ(calls, 1);
}

TEST(AsyncTest, FinishingTwiceIsRefusedAndKeepsTheFirstResult) {
    auto loading = std::make_shared<Async<int>>();
    EXPECT_EQ(InvalidOperationText([&] { loading->Result(); }), "Result is not ready.");
    loading->Finish(1);
    EXPECT_EQ(InvalidOperationText([&] { loading->Finish(2); }), "Cannot finish already finished task");
    // Fail is refused just as a second Finish is, and neither attempt touches the stored value or
    // the state, which the next two checks read.
    EXPECT_EQ(InvalidOperationText([&] { loading->Fail({}); }), "Cannot finish already finished task");
    EXPECT_EQ(loading->Result(), 1);
    EXPECT_EQ(loading->State(), AsyncState::Succeeded);
}

TEST(AsyncTest, FactoriesAndFinishSameAs) {
    // Finished takes the result type from its argument, so 7 gives an operation with an int
    // result. Failed has no value to deduce from, so the type is named at Async<int>.
    EXPECT_EQ(Async<>::Finished(7)->Result(), 7);
    EXPECT_EQ(InvalidOperationText([] { Async<int>::Failed(std::string("gone"))->Result(); }), "Result is not ready.");

    auto copy = std::make_shared<Async<int>>();
    // The passed operation is still in progress, so the call throws and copy stays unfinished.
    // That is what lets the next FinishSameAs finish it.
    EXPECT_EQ(InvalidOperationText([&] { copy->FinishSameAs(Async<int>()); }), "Passed task is not finished");
    copy->FinishSameAs(*Async<int>::Failed(std::string("gone")));
    EXPECT_TRUE(IsFailure(*copy));
    EXPECT_EQ(std::any_cast<std::string>(copy->Context()), "gone");
}

TEST(AsyncTest, AThrowingHandlerReachesTheFinisherAfterTheOthersRanAndTheOperationStaysFinished) {
    std::vector<std::string> journal;
    auto running = std::make_shared<Async<>>();
    running->AddStateChanged([&](IAsync<>&) { journal.push_back("first"); });
    running->AddStateChanged([&](IAsync<>&) { throw std::runtime_error("handler"); });
    // logic_error does not derive from runtime_error, so the check on Finish would fail if this
    // later error were the one rethrown.
    running->AddStateChanged([&](IAsync<>&) { throw std::logic_error("later handler"); });
    running->AddStateChanged([&](IAsync<>&) { journal.push_back("fourth"); });
    EXPECT_THROW(running->Finish(), std::runtime_error);  // the first error
    EXPECT_THAT(journal, ElementsAre("first", "fourth"));
    EXPECT_TRUE(IsSuccess(*running));
}

// A kit log writer in the global context for the test's length.
class KitLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto context = std::make_shared<AppContextNs::GameContext>();
        context->RegisterService(std::static_pointer_cast<Logging::ILogWriter>(log_));
        GlobalContext::Set(context);
    }
    // The context is global and would otherwise outlast the test, leaving this test's writer to
    // collect errors from the tests that follow.
    void TearDown() override { GlobalContext::Set(nullptr); }
    // Gives the exception texts of the Error entries in the order they were logged. Entries of
    // other levels are left out, so they cannot upset an exact comparison.
    std::vector<std::string> LoggedErrors() const {
        std::vector<std::string> texts;
        for (const KitTest::LogEntry& entry : log_->entries) {
            if (entry.level == Logging::LoggingLevel::Error) {
                texts.push_back(KitTest::WhatOf(entry.exception));
            }
        }
        return texts;
    }
    std::shared_ptr<KitTest::CapturingLogWriter> log_ = std::make_shared<KitTest::CapturingLogWriter>();
};

using AsyncLogTest = KitLogTest;

TEST_F(AsyncLogTest, EachLaterHandlerErrorIsLoggedWhileTheFirstReachesTheFinisher) {
    auto running = std::make_shared<Async<>>();
    running->AddStateChanged([](IAsync<>&) { throw std::runtime_error("first"); });
    running->AddStateChanged([](IAsync<>&) { throw std::logic_error("second"); });
    running->AddStateChanged([](IAsync<>&) { throw std::runtime_error("third"); });
    try {
        running->Finish();
        FAIL() << "expected the first handler's error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first");
    }
    // "first" is absent here: an error is either rethrown to the finisher or logged, not both.
    EXPECT_THAT(LoggedErrors(), ElementsAre("second", "third"));
}

TEST(AsyncThenTest, OnAFinishedSourceTheWorkRunsInsideTheCall) {
    std::vector<std::string> journal;
    const auto result = Then(Async<>::Finished(), [&] { journal.push_back("next"); });
    journal.push_back("returned");
    EXPECT_THAT(journal, ElementsAre("next", "returned"));
    EXPECT_TRUE(IsSuccess(*result));
}

TEST(AsyncThenTest, OnALaterSourceTheWorkRunsInsideItsFinish) {
    auto source = std::make_shared<Async<int>>();
    int seen = 0;
    // The work may take the source as its argument. By then the source has finished, so Result can
    // be read without the "Result is not ready." error.
    const auto result = Then(source, [&](Async<int>& finished) { seen = finished.Result(); });
    EXPECT_TRUE(IsStillInProgress(*result));
    source->Finish(5);
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(IsSuccess(*result));
}

TEST(AsyncThenTest, AFailedSourceFailsTheResultWithItsContextAndSkipsTheWork) {
    bool ran = false;
    const auto result = Then(Async<>::Failed(std::string("offline")), [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(IsFailure(*result));
    EXPECT_EQ(std::any_cast<std::string>(result->Context()), "offline");

    bool converted = false;
    // A failed source has no value to hand over, so the converter must not be called. The failure
    // passes straight to the result.
    const auto value = ThenReturn(Async<int>::Failed(std::string("offline")), [&](const int v) {
        converted = true;
        return v + 1;
    });
    EXPECT_FALSE(converted);
    EXPECT_TRUE(IsFailure(*value));
}

TEST(AsyncThenTest, AThrowingActionFailsTheResultAndReachesTheFinisher) {
    auto source = std::make_shared<Async<>>();
    const auto result = Then(source, [] { throw Runtime::FormatException("bad step"); });
    // The one error goes two ways. It is rethrown from Finish, and it is kept as an exception_ptr
    // in the result's context, where FailureText finds "bad step". The source stays succeeded
    // because its state was settled before its handlers ran.
    EXPECT_THROW(source->Finish(), Runtime::FormatException);
    EXPECT_TRUE(IsSuccess(*source));
    EXPECT_TRUE(IsFailure(*result));
    EXPECT_EQ(FailureText(*result), "bad step");
}

TEST(AsyncThenTest, AFactoryResultIsCopiedWhenItFinishes) {
    auto inner = std::make_shared<Async<std::string>>();
    // The work returns an operation, so the result does not end with the source, which has already
    // finished. It waits for inner and then takes over its value.
    const auto result = Then(Async<>::Finished(), [&] { return inner; });
    EXPECT_TRUE(IsStillInProgress(*result));
    inner->Finish("level 3");
    EXPECT_EQ(result->Result(), "level 3");
}

TEST(AsyncThenTest, AFactoryReturningNoOperationFailsTheResult) {
    auto source = std::make_shared<Async<>>();
    // The null pointer leaves nothing to wait for. The result must fail here, or it would stay in
    // progress for good.
    const auto result = Then(source, [] { return std::shared_ptr<Async<>>(); });
    EXPECT_THROW(source->Finish(), Runtime::NullReferenceException);
    EXPECT_TRUE(IsFailure(*result));
}

TEST(AsyncThenTest, ThenReturnConvertsTheSourcesValue) {
    // The converter gets the source's value directly: 20 becomes 21 and then the text "21".
    const auto result = ThenReturn(Async<>::Finished(20), [](const int v) { return std::to_string(v + 1); });
    EXPECT_EQ(result->Result(), "21");
    EXPECT_EQ(ThenReturn(Async<>::Finished(), [] { return 4; })->Result(), 4);
}

TEST(AsyncFallbackTest, AFailingFallbackFailsTheResultWithItsContext) {
    // Both operations fail, and the result carries the context of the fallback. The "first" of the
    // source is not kept.
    const auto result =
        FallbackTo(Async<int>::Failed(std::string("first")), [] { return Async<int>::Failed(std::string("second")); });
    EXPECT_TRUE(IsFailure(*result));
    EXPECT_EQ(std::any_cast<std::string>(result->Context()), "second");
}

TEST(AsyncFallbackTest, ATypedSourceKeepsItsValueOrTakesTheFallbackValue) {
    // The source succeeded with 3, so the 9 of the fallback is not used. In the next check the
    // source failed and 9 becomes the result.
    EXPECT_EQ(FallbackTo(Async<>::Finished(3), [] { return 9; })->Result(), 3);
    EXPECT_EQ(FallbackTo(Async<int>::Failed({}), [] { return 9; })->Result(), 9);
    EXPECT_EQ(FallbackTo(Async<>::Finished(3), [] { return Async<>::Finished(9); })->Result(), 3);
}

TEST(AsyncFallbackTest, AnActionFallbackAndIgnoreFailureBothSucceed) {
    bool fellBack = false;
    EXPECT_TRUE(IsSuccess(*FallbackTo(Async<>::Failed({}), [&] { fellBack = true; })));
    EXPECT_TRUE(fellBack);

    // The failure is turned into a plain success, and its context "lost" is dropped rather than
    // carried along.
    const auto ignored = IgnoreFailure(Async<>::Failed(std::string("lost")));
    EXPECT_TRUE(IsSuccess(*ignored));
    EXPECT_FALSE(ignored->Context().has_value());
}

TEST(AsyncExtensionsTest, OnSuccessRunsOnlyOnSuccessAndChains) {
    int calls = 0;
    auto source = std::make_shared<Async<int>>();
    // OnSuccess returns an operation that can be passed on to another OnSuccess. Finishing with 10
    // runs both callbacks: the inner one adds 1 and the outer one adds the result 10, which makes
    // 11.
    OnSuccess(OnSuccess(source, [&] { ++calls; }), [&](Async<int>& op) { calls += op.Result(); });
    source->Finish(10);
    EXPECT_EQ(calls, 11);

    OnSuccess(Async<>::Failed({}), [&] { ++calls; });
    EXPECT_EQ(calls, 11);
}

namespace {

// An action that records its start and finishes when told (or at once). With
// throwOnFinish its operation gets, before the scheduler's, a listener that throws.
class RecordedAction final : public IAsyncAction {
public:
    RecordedAction(std::vector<std::string>& journal, std::string name, const bool finishAtOnce,
                   const bool throwOnStart = false, const bool throwOnFinish = false)
        : journal_(journal),
          name_(std::move(name)),
          finishAtOnce_(finishAtOnce),
          throwOnStart_(throwOnStart),
          throwOnFinish_(throwOnFinish) {}

    std::shared_ptr<IAsync<>> StartedAction() const override { return operation_; }
    std::shared_ptr<IAsync<>> Start() override {
        // The entry is written before the possible throw, so a start that fails still shows its
        // place in the order.
        journal_.push_back("start " + name_);
        if (throwOnStart_) {
            throw std::runtime_error("cannot start " + name_);
        }
        operation_ = std::make_shared<Async<>>();
        if (throwOnFinish_) {
            // Added before Start returns, this listener comes ahead of the one the scheduler adds.
            // Its error must not keep the scheduler's listener from running.
            operation_->AddStateChanged([](IAsync<>&) { throw std::runtime_error("listener failed"); });
        }
        if (finishAtOnce_) {
            // When throwOnFinish_ is set too, the listener's error leaves Start at this point, so
            // the scheduler gets an exception and no operation.
            operation_->Finish();
        }
        return operation_;
    }
    // Fail and Finish need an earlier successful Start, because operation_ is null until then.
    void Fail() { operation_->Fail(std::string("failed")); }
    void Finish() { operation_->Finish(); }

private:
    // Held by reference, so the journal has to outlive the action. The tests declare it before the
    // scheduler, which may still hold queued actions.
    std::vector<std::string>& journal_;
    std::string name_;
    bool finishAtOnce_;
    bool throwOnStart_;
    bool throwOnFinish_;
    std::shared_ptr<Async<>> operation_;
};

}  // namespace

TEST(AsyncActionSchedulerTest, ThreeSynchronousActionsRunInsideTheFirstSchedule) {
    std::vector<std::string> journal;
    AsyncActionScheduler scheduler;
    auto a = std::make_shared<RecordedAction>(journal, "a", false);
    // "a" does not finish inside its start, so it occupies the scheduler and the two actions after
    // it have to wait.
    scheduler.Schedule(a);
    scheduler.Schedule(std::make_shared<RecordedAction>(journal, "b", true));
    scheduler.Schedule(std::make_shared<RecordedAction>(journal, "c", true));
    EXPECT_THAT(journal, ElementsAre("start a"));
    EXPECT_TRUE(scheduler.IsCurrentlyExecuting());

    journal.push_back("finish a");
    a->Fail();  // a failed action does not stop the queue
    // The journal was marked before Fail, so the order shows that "b" and "c" both started inside
    // that call. Each finishes within its own Start, which lets the queue run on until it is
    // empty.
    EXPECT_THAT(journal, ElementsAre("start a", "finish a", "start b", "start c"));
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());
}

TEST(AsyncActionSchedulerTest, SynchronousActionsScheduledWhileIdleRunAtOnce) {
    std::vector<std::string> journal;
    AsyncActionScheduler scheduler;
    for (const char* name : {"a", "b", "c"}) {
        // Each action has finished by the time Schedule returns, so the next one meets an idle
        // scheduler and does not queue.
        scheduler.Schedule(std::make_shared<RecordedAction>(journal, name, true));
    }
    EXPECT_THAT(journal, ElementsAre("start a", "start b", "start c"));
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());
}

TEST(AsyncActionSchedulerTest, AnActionWhoseStartThrowsEndsThereAndTheNextOneStarts) {
    std::vector<std::string> journal;
    AsyncActionScheduler scheduler;
    auto first = std::make_shared<RecordedAction>(journal, "first", false);
    scheduler.Schedule(first);
    // This call does not throw, because the action only waits behind "first". Its Start, and with
    // it the error, comes when "first" finishes.
    scheduler.Schedule(std::make_shared<RecordedAction>(journal, "broken", false, true));
    auto after = std::make_shared<RecordedAction>(journal, "after", false);
    scheduler.Schedule(after);

    // The error reaches whoever finished the previous action, after the queue moved on.
    EXPECT_THROW(first->Finish(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre("start first", "start broken", "start after"));
    // "after" is now the running action. The failed start of "broken" took up a turn in the queue
    // but did not hold the scheduler.
    EXPECT_TRUE(scheduler.IsCurrentlyExecuting());
    after->Finish();
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());

    // And a throwing action scheduled while idle does not leave the scheduler stuck.
    EXPECT_THROW(scheduler.Schedule(std::make_shared<RecordedAction>(journal, "broken again", false, true)),
                 std::runtime_error);
    // With nothing running, Start is called inside Schedule and its error comes straight out of
    // that call. The scheduler must be idle again afterwards, or "last" would wait without end.
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());
    scheduler.Schedule(std::make_shared<RecordedAction>(journal, "last", true));
    EXPECT_EQ(journal.back(), "start last");
}

using AsyncActionSchedulerLogTest = KitLogTest;

TEST_F(AsyncActionSchedulerLogTest, EachLaterStartErrorIsLoggedWhileTheFirstReachesTheCaller) {
    std::vector<std::string> journal;
    AsyncActionScheduler scheduler;
    auto first = std::make_shared<RecordedAction>(journal, "first", false);
    scheduler.Schedule(first);
    for (const char* const name : {"a", "b", "c"}) {
        // "first" is still running, so these actions queue without an error. When it finishes, all
        // three starts fail in turn: the error of "a" reaches the caller, those of "b" and "c" go
        // to the log.
        scheduler.Schedule(std::make_shared<RecordedAction>(journal, name, false, true));
    }
    try {
        first->Finish();
        FAIL() << "expected the first start error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot start a");
    }
    EXPECT_THAT(LoggedErrors(), ElementsAre("cannot start b", "cannot start c"));
}

TEST(AsyncActionSchedulerTest, AListenerThatThrowsWhileTheActionFinishesDoesNotStopTheQueue) {
    std::vector<std::string> journal;
    AsyncActionScheduler scheduler;
    // The last argument sets throwOnFinish, so the operation has a throwing listener in front of
    // the scheduler's own.
    auto first = std::make_shared<RecordedAction>(journal, "first", false, false, true);
    scheduler.Schedule(first);
    scheduler.Schedule(std::make_shared<RecordedAction>(journal, "next", true));

    // The listener's error reaches the finisher, and the queue has moved on regardless.
    EXPECT_THROW(first->Finish(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre("start first", "start next"));
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());

    // The same with an action that finishes inside its own Start.
    EXPECT_THROW(scheduler.Schedule(std::make_shared<RecordedAction>(journal, "at once", true, false, true)),
                 std::runtime_error);
    // Here the error came out of Start, before the scheduler had an operation to listen to, and it
    // still has to count the action as ended.
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());
    scheduler.Schedule(std::make_shared<RecordedAction>(journal, "last", true));
    EXPECT_EQ(journal.back(), "start last");
}

// The engine state is global, so it is reset before and after each test. The runner is made after
// the first reset and released before the last, which keeps its life within one engine state.
class CoroutineAsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        runner_ = std::make_shared<KitTest::KitRoutineRunner>();
    }
    void TearDown() override {
        runner_.reset();
        Engine::Reset();
    }

    std::shared_ptr<KitTest::KitRoutineRunner> runner_;
};

namespace {

// Counts one step before each yield and ends by running out. After the last yield it must be
// resumed once more to end. The counter is held by reference and must outlive the routine.
Engine::Routine Frames(int& steps, const int frames) {
    for (int i = 0; i < frames; ++i) {
        ++steps;
        co_yield nullptr;
    }
}

}  // namespace

TEST_F(CoroutineAsyncTest, SucceedsWhenTheRoutineHasRunOut) {
    int steps = 0;
    const auto handle = StartCoroutineAsync(*runner_, Frames(steps, 2));
    EXPECT_TRUE(IsStillInProgress(*handle));
    // Two steps need a further resume before the routine runs out, so the test steps three frames
    // while the count stays at 2.
    Engine::StepFrames(3, KitTest::Dt);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(IsSuccess(*handle));

    // Stopping after the end leaves the success alone.
    handle->Stop();
    EXPECT_TRUE(IsSuccess(*handle));
}

TEST_F(CoroutineAsyncTest, StoppingEarlyFailsWithAnEmptyContext) {
    int steps = 0;
    const auto handle = StartCoroutineAsync(*runner_, Frames(steps, 10));
    Engine::StepFrames(1, KitTest::Dt);
    handle->Dispose();
    EXPECT_TRUE(IsFailure(*handle));
    // An empty context tells a stopped routine from one that failed with an error.
    EXPECT_FALSE(handle->Context().has_value());
    // The count is taken after the stop and compared with itself later, so the check does not
    // depend on how many steps ran before.
    const int stoppedAt = steps;
    Engine::StepFrames(3, KitTest::Dt);
    EXPECT_EQ(steps, stoppedAt);
    EXPECT_EQ(runner_->Stopped(), 1);
}

TEST_F(CoroutineAsyncTest, ACoroutineActionStartsOnce) {
    int steps = 0;
    auto action = std::make_shared<CoroutineAsyncAction>(runner_, Frames(steps, 1));
    EXPECT_EQ(action->StartedAction(), nullptr);
    const auto started = action->Start();
    EXPECT_EQ(action->StartedAction(), started);
    Engine::StepFrames(2, KitTest::Dt);
    EXPECT_TRUE(IsSuccess(*started));
    // The refusal still holds after the first operation has ended: the action keeps what it
    // started and cannot run its routine again.
    EXPECT_EQ(InvalidOperationText([&] { action->Start(); }), "Action already started!");
}

TEST_F(CoroutineAsyncTest, TheSchedulerRunsRoutineActionsOneAfterAnother) {
    int first = 0;
    int second = 0;
    AsyncActionScheduler scheduler;
    scheduler.Schedule(std::make_shared<CoroutineAsyncAction>(runner_, Frames(first, 2)));
    scheduler.Schedule(std::make_shared<CoroutineAsyncAction>(runner_, Frames(second, 2)));
    // Both actions are scheduled, but the second routine is not handed to the runner while the
    // first is in progress.
    EXPECT_EQ(runner_->Started(), 1);
    Engine::StepFrames(3, KitTest::Dt);
    EXPECT_EQ(first, 2);
    // Finishing the first routine started the second within the same three frames. No further call
    // to the scheduler was needed.
    EXPECT_EQ(runner_->Started(), 2);
    Engine::StepFrames(3, KitTest::Dt);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(scheduler.IsCurrentlyExecuting());
}

TEST(AsyncThenTest, AnErrorFromTheResultsOwnListenerReachesTheFinisherUnchanged) {
    auto source = std::make_shared<Async<>>();
    const auto result = Then(source, [] {});
    result->AddStateChanged([](IAsync<>&) { throw Runtime::FormatException("listener"); });
    EXPECT_THROW(source->Finish(), Runtime::FormatException);
    // The work itself succeeded, so the result keeps its success although its listener threw. When
    // the work throws instead, the result fails.
    EXPECT_TRUE(IsSuccess(*result));
}
