/*
 * Drives CoroutineRunner tick by tick and checks its rules through a string log that the routines
 * write to. The runner keeps a stack: a yielded routine is pushed and stepped within the same
 * tick, a finished one hands control back to the routine below, and a null yield ends the tick. A
 * fault inside a step is logged and clears the stack, while a busy wait or a refused yield is
 * thrown out of Tick to the caller. The log outlives the runner in each test because it is
 * declared first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include "CoroutinesTestSupport.hpp"
#include "Pemble/Shared/Coroutines/CoroutineRunner.hpp"
#include "Pemble/Shared/Coroutines/WaitForTicks.hpp"

namespace CoroutinesTest {
namespace {

using ::testing::ElementsAre;

Engine::Routine Nested(std::vector<std::string>& log) {
    log.push_back("nested");
    co_return;
}

Engine::Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer.1");
    co_yield Nested(log);
    log.push_back("outer.2");
    co_yield nullptr;
    log.push_back("outer.3");
}

// The name is taken by value so the coroutine frame owns a copy. The body resumes in a later tick,
// when the caller's temporary string is gone. The log is only a reference and must outlive the
// routine.
Engine::Routine TwoSteps(std::vector<std::string>& log, const std::string name) {
    log.push_back(name + ".1");
    co_yield nullptr;
    log.push_back(name + ".2");
}

// Yields `count` routines that finish at once, then pauses.
Engine::Routine FinishedRoutines(const int count) {
    for (int i = 0; i < count; ++i) {
        // A wait of zero ticks is done on its first step, so each pass costs one push and the loop
        // goes on in the same tick.
        co_yield std::make_shared<WaitForTicks>(0);
    }
    co_yield nullptr;
}

Engine::Routine Throwing() {
    // The pause puts the throw in the second step, so the routine is already on the stack when it
    // fails.
    co_yield nullptr;
    throw Runtime::InvalidOperationException("step failed");
}

EnumeratorPtr Share(Engine::Routine routine) { return std::make_shared<Engine::Routine>(std::move(routine)); }

}  // namespace

TEST(CoroutineRunner, NestedRoutineRunsInTheSameTickAndNothingPausesUntilTheNext) {
    std::vector<std::string> log;
    CoroutineRunner runner({Share(Outer(log))});

    runner.Tick();
    EXPECT_THAT(log, ElementsAre("outer.1", "nested", "outer.2"));
    EXPECT_FALSE(runner.IsDone());
    // The null yield is recorded as monostate, the empty alternative of the variant.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(runner.LastYield()));

    runner.Tick();
    EXPECT_THAT(log, ElementsAre("outer.1", "nested", "outer.2", "outer.3"));
    EXPECT_TRUE(runner.IsDone());
    runner.Tick();  // nothing left: nothing happens
}

TEST(CoroutineRunner, LastGivenRunsFirstAndTheNextStartsInTheTickTheFirstEnds) {
    std::vector<std::string> log;
    // The list is used as a stack, so B, given last, is on top. In the second tick B ends and is
    // removed, and A runs up to its own pause before that tick is over.
    CoroutineRunner runner({Share(TwoSteps(log, "A")), Share(TwoSteps(log, "B"))});

    runner.Tick();
    EXPECT_THAT(log, ElementsAre("B.1"));
    runner.Tick();
    EXPECT_THAT(log, ElementsAre("B.1", "B.2", "A.1"));
    runner.Tick();
    EXPECT_THAT(log, ElementsAre("B.1", "B.2", "A.1", "A.2"));
    EXPECT_TRUE(runner.IsDone());
}

TEST(CoroutineRunner, HundredPushesInOneTickAreAllowedAndTheHundredAndFirstIsABusyWait) {
    // The final null yield pushes nothing, so exactly 100 pushes are counted and the routine is
    // left paused, not done.
    CoroutineRunner allowed({Share(FinishedRoutines(100))});
    EXPECT_NO_THROW(allowed.Tick());
    EXPECT_FALSE(allowed.IsDone());

    CoroutineRunner busy({Share(FinishedRoutines(101))});
    try {
        busy.Tick();
        FAIL() << "expected a busy-wait failure";
    } catch (const Runtime::Exception& error) {
        // The message names the type of the routine being pushed, not the one that yields it.
        EXPECT_STREQ(error.what(), "Busy-wait detected in coroutine: Vesk.Pemble.Shared.WaitForTicks");
    }
    // The pushed routine stays on the stack.
    EXPECT_FALSE(busy.IsDone());
}

TEST(CoroutineRunner, PushCounterStartsAgainEachTick) {
    // 60 pushes, a pause, 60 more: two ticks of 60 each.
    auto flow = []() -> Engine::Routine {
        // Both rounds together make 120 pushes, which would pass the limit of 100 if the count
        // carried over from one tick to the next.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 60; ++i) {
                co_yield std::make_shared<WaitForTicks>(0);
            }
            co_yield nullptr;
        }
    };
    CoroutineRunner runner({Share(flow())});
    EXPECT_NO_THROW(runner.Tick());
    EXPECT_NO_THROW(runner.Tick());
}

TEST(CoroutineRunner, EngineWaitInstructionIsRefusedWithItsTypeAndTheEnumerator) {
    auto flow = []() -> Engine::Routine { co_yield Engine::WaitForSeconds{1.0f}; };
    CoroutineRunner runner({Share(flow())});
    try {
        runner.Tick();
        FAIL() << "expected a refusal";
    } catch (const Runtime::NotImplementedException& error) {
        // The message carries two type names: the refused instruction and the routine that yielded
        // it.
        EXPECT_STREQ(error.what(),
                     "Yield instructions are now not supported. Type=Engine.WaitForSeconds; Enumerator=Engine.Routine");
    }
}

TEST(CoroutineRunner, ExceptionInAStepIsLoggedAndEveryRoutineOnTheStackIsStopped) {
    LogCapture capture;
    std::vector<std::string> log;
    // The log comes in as a parameter, so the frame holds the reference itself. A capture would
    // live in the lambda object, which would then have to outlive the routine.
    auto outer = [](std::vector<std::string>& log) -> Engine::Routine {
        co_yield std::make_shared<Probe>(log, "probe", 0);  // finishes on its first step
        co_yield Throwing();
    };
    // Given first, this probe lies beneath the outer routine and gets no step while that one is
    // unfinished.
    auto waiting = std::make_shared<Probe>(log, "waiting");
    CoroutineRunner runner({waiting, Share(outer(log))});

    runner.Tick();  // probe finishes, Throwing pauses
    runner.Tick();
    EXPECT_THAT(capture.lines, ElementsAre("step failed"));
    EXPECT_TRUE(runner.IsDone());
    // "waiting" never started: it is stopped without OnStop.
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_THAT(log, ElementsAre("probe.Start", "probe.Update", "probe.Stop", "probe.Destroy", "waiting.Destroy"));
}

TEST(CoroutineRunner, DisposeStopsTopFirstAndLogsAFailingDisposal) {
    LogCapture capture;
    std::vector<std::string> log;
    auto bottom = std::make_shared<Probe>(log, "bottom");
    auto top = std::make_shared<Probe>(log, "top");
    // The handler throws after OnStop and before OnDestroy, which is why the expected log has
    // "top.Stop" but no "top.Destroy". The failure must not keep the runner from going on to the
    // bottom routine.
    top->Done += [] { throw Runtime::InvalidOperationException("done handler failed"); };
    CoroutineRunner runner({bottom, top});
    runner.Tick();

    EXPECT_NO_THROW(runner.Dispose());
    EXPECT_TRUE(runner.IsDone());
    EXPECT_TRUE(top->IsDone());
    EXPECT_TRUE(bottom->IsDone());
    // The bottom probe had no step, so it shows only its destroy entry.
    EXPECT_THAT(log, ElementsAre("top.Start", "top.Update", "top.Stop", "bottom.Destroy"));
    EXPECT_THAT(capture.lines, ElementsAre("done handler failed"));
}

TEST(CoroutineRunner, EmptyEnumeratorIsRefusedAtConstruction) {
    EXPECT_THROW(CoroutineRunner({nullptr}), Runtime::ArgumentNullException);
}

}  // namespace CoroutinesTest
