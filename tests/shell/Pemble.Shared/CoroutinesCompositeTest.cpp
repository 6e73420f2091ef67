/*
 * Checks the coroutine building blocks step by step: the life cycle, tick waits, sequences,
 * parallel and first-of groups, the Or and OnDone helpers and the runner. Outside the runner test,
 * steps are made by hand through MoveNext, where true means there is more to do and false means
 * finished. Probe logs its life-cycle calls and Advance collects the answers. Step counts matter
 * because sequences add up the steps of their children, while groups run them side by side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include "CoroutinesTestSupport.hpp"
#include "Pemble/Shared/Coroutines/CoroutineExtensions.hpp"
#include "Pemble/Shared/Coroutines/CoroutineRunner.hpp"
#include "Pemble/Shared/Coroutines/Parallel.hpp"
#include "Pemble/Shared/Coroutines/Sequence.hpp"
#include "Pemble/Shared/Coroutines/WaitForAny.hpp"
#include "Pemble/Shared/Coroutines/WaitForEvent.hpp"
#include "Pemble/Shared/Coroutines/WaitForTicks.hpp"
#include "Pemble/Shared/Coroutines/WrappedEnumeratorCoroutine.hpp"
#include "Pemble/Shared/Services/EventService.hpp"

namespace CoroutinesTest {
namespace {

using ::testing::ElementsAre;

struct Ping : ::Pemble::Shared::IEvent {
    int value = 0;
};

std::shared_ptr<WaitForTicks> Ticks(const int n) { return std::make_shared<WaitForTicks>(n); }

// Index (1-based) of the step at which the routine answered false, or 0.
int FinishingStep(Engine::IEnumerator& routine, const int maxSteps) {
    // The step that answers false is counted too, so Ticks(1), answering true and then false,
    // gives 2. A result of 0 means the routine was still running after maxSteps.
    for (int step = 1; step <= maxSteps; ++step) {
        if (!routine.MoveNext()) {
            return step;
        }
    }
    return 0;
}

Engine::Routine ParallelThenAction(std::vector<std::string>& log) {
    log.push_back("begin");
    const auto parallel = std::make_shared<Parallel>(std::vector<ICoroutinePtr>{Ticks(1), Ticks(2)});
    // Yielding the sequence makes the runner step it to its end before the routine goes on to log
    // "end".
    co_yield OrCoroutineExtensions::OnDone(parallel, [&log] { log.push_back("parallel done"); });
    log.push_back("end");
}

}  // namespace

TEST(Coroutine, LifecycleRunsStartUpdateThenStopDoneDestroy) {
    std::vector<std::string> log;
    Probe probe(log, "p");
    probe.Done += [&log] { log.push_back("Done"); };

    EXPECT_EQ(probe.State(), CoroutineState::New);
    EXPECT_TRUE(probe.MoveNext());
    EXPECT_EQ(probe.State(), CoroutineState::Started);
    // On a started routine Dispose acts as a stop: Stop, the Done event and Destroy follow in that
    // order.
    probe.Dispose();
    probe.Stop();  // already done: nothing more
    EXPECT_FALSE(probe.MoveNext());
    EXPECT_THAT(log, ElementsAre("p.Start", "p.Update", "p.Stop", "Done", "p.Destroy"));
}

TEST(Coroutine, StopBeforeStartSkipsOnStopAndStopInStartSkipsUpdate) {
    std::vector<std::string> log;
    Probe unstarted(log, "u");
    unstarted.Stop();
    Probe selfStopping(log, "s");
    selfStopping.stopInStart = true;
    // The stop inside Start already makes the first MoveNext answer false.
    EXPECT_FALSE(selfStopping.MoveNext());
    EXPECT_THAT(log, ElementsAre("u.Destroy", "s.Start", "s.Stop", "s.Destroy"));
}

TEST(Coroutine, ResetOfAStartedRoutineIsNotImplemented) {
    std::vector<std::string> log;
    Probe probe(log, "p");
    EXPECT_NO_THROW(probe.Reset());  // still new
    probe.MoveNext();
    EXPECT_THROW(probe.Reset(), Runtime::NotImplementedException);
}

TEST(WaitForTicks, FinishesOnStepCountPlusOne) {
    struct Case {
        int ticks;
        std::vector<bool> answers;
    };
    // A wait of n ticks answers true n times and false on step n + 1. The step counts in the tests
    // below build on this.
    for (const Case& c : {Case{0, {false}}, Case{1, {true, false}}, Case{2, {true, true, false}}}) {
        WaitForTicks wait(c.ticks);
        EXPECT_EQ(Advance(wait, static_cast<int>(c.answers.size())), c.answers) << "ticks " << c.ticks;
        EXPECT_TRUE(wait.IsDone());
    }
}

TEST(Sequence, RunsOneChildPerStepAndFinishesAfterTheLast) {
    Sequence sequence;
    sequence.Add(Ticks(0));
    sequence.Add(Ticks(0));
    // Each Ticks(0) ends on its own first step, and the next child has to wait for the following
    // one: 1 + 1 = 2.
    EXPECT_EQ(FinishingStep(sequence, 5), 2);

    Sequence longer;
    longer.Add(Ticks(1));
    longer.Add(Ticks(2));
    // The children run one after another, so their steps add up: (1 + 1) + (2 + 1) = 5.
    EXPECT_EQ(FinishingStep(longer, 10), 5);
}

TEST(Sequence, StoppingItStopsTheChildrenThatHaveNotFinished) {
    std::vector<std::string> log;
    // The 0 lets this probe finish within its first step, so the second MoveNext already belongs
    // to the next child.
    auto first = std::make_shared<Probe>(log, "first", 0);
    auto second = std::make_shared<Probe>(log, "second");
    auto third = std::make_shared<Probe>(log, "third");
    Sequence sequence({first, second, third});
    sequence.MoveNext();  // first finishes
    sequence.MoveNext();  // second starts
    // The running second probe gets Stop and Destroy, the third was never started and gets only
    // Destroy, and the finished first one is not touched again.
    sequence.Stop();
    EXPECT_THAT(log, ElementsAre("first.Start", "first.Update", "first.Stop", "first.Destroy", "second.Start",
                                 "second.Update", "second.Stop", "second.Destroy", "third.Destroy"));
}

TEST(Parallel, FinishesWhenEveryChildIsDone) {
    Parallel parallel({Ticks(1), Ticks(3)});
    // The children advance side by side, so the slowest decides: the larger of 1 + 1 and 3 + 1 is
    // 4.
    EXPECT_EQ(FinishingStep(parallel, 10), 4);

    Parallel empty;
    EXPECT_EQ(FinishingStep(empty, 3), 1);

    WaitForAll all({Ticks(0), Ticks(2)});
    EXPECT_EQ(FinishingStep(all, 10), 3);
}

TEST(WaitForAny, FirstFinishedChildEndsTheGroupAndTheOthersAreStopped) {
    auto quick = Ticks(1);
    auto slow = Ticks(5);
    bool slowDone = false;
    slow->Done += [&slowDone] { slowDone = true; };
    WaitForAny any({quick, slow});

    EXPECT_EQ(FinishingStep(any, 10), 2);
    EXPECT_EQ(any.FinishedCoroutine(), quick);
    EXPECT_TRUE(slow->IsDone());
    // Done is raised for a stopped loser as well, so a handler cannot take it as proof that the
    // routine ran to its end.
    EXPECT_TRUE(slowDone);
    // Two steps were taken from 5. The slow child was therefore also stepped in the round in which
    // quick, listed before it, finished.
    EXPECT_EQ(slow->RemainingTicks(), 3);
}

TEST(WaitForAny, EmptyGroupNeverFinishes) {
    WaitForAny any;
    // With no child that could finish, the group goes on answering true, whereas an empty Parallel
    // ends on its first step.
    EXPECT_EQ(Advance(any, 3), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(any.FinishedCoroutine(), nullptr);
}

TEST(CompositeCoroutine, AddKeepsRoutinesAndWrapsPlainEnumerators) {
    auto plain = []() -> Engine::Routine { co_yield nullptr; };
    auto ticks = Ticks(0);
    Sequence sequence;
    sequence.Add(ticks);
    sequence.Add(std::make_shared<Engine::Routine>(plain()));

    ASSERT_EQ(sequence.Count(), 2u);
    EXPECT_EQ(sequence[0], ticks);
    EXPECT_NE(std::dynamic_pointer_cast<WrappedEnumeratorCoroutine>(sequence[1]), nullptr);
    // The refused null leaves the sequence unchanged, so the count below still covers two
    // children.
    EXPECT_THROW(sequence.Add(nullptr), Runtime::ArgumentNullException);
    // Step 1: ticks ends; 2: the generator pauses; 3: it ends.
    EXPECT_EQ(FinishingStep(sequence, 5), 3);
}

TEST(WrappedEnumeratorCoroutine, StoppingItStopsTheWaitsNestedInItsRoutine) {
    auto bus = std::make_shared<::Pemble::Shared::EventService>();
    // The bus is a parameter and not a capture, because a coroutine frame keeps its own copy of
    // parameters but not of a lambda's captures.
    auto flow = [](std::shared_ptr<::Pemble::Shared::EventService> bus) -> Engine::Routine {
        co_yield std::make_shared<WaitForEvent<Ping>>(bus);
    };
    auto group = OrCoroutineExtensions::Or(std::make_shared<Engine::Routine>(flow(bus)), Ticks(1));
    EXPECT_TRUE(group->MoveNext());
    EXPECT_EQ(bus->SubscribedTypeCount(), 1u);
    // Ending the group stops the wrapped routine and, through it, the WaitForEvent that it had
    // yielded. That removes the subscription, so the count falls from 1 to 0.
    EXPECT_FALSE(group->MoveNext());  // the ticks win
    EXPECT_EQ(bus->SubscribedTypeCount(), 0u);
}

TEST(OrCoroutineExtensions, OrGroupsInOrderAndChainsToTheFirstOfThree) {
    auto a = Ticks(4);
    auto b = Ticks(3);
    auto c = Ticks(1);
    // The second Or extends the existing group instead of nesting it, so a, b and c are siblings
    // at indexes 0 to 2, and c ends the group on step 1 + 1 = 2.
    auto group = WaitForAnyExtensions::Or(OrCoroutineExtensions::Or(a, b), c);
    ASSERT_EQ(group->Count(), 3u);
    EXPECT_EQ((*group)[0], a);
    EXPECT_EQ((*group)[1], b);
    EXPECT_EQ(FinishingStep(*group, 10), 2);
    EXPECT_EQ(group->FinishedCoroutine(), c);
    EXPECT_TRUE(a->IsDone());
}

TEST(OrCoroutineExtensions, OnDoneRunsTheActionOnTheStepAfterTheRoutineFinished) {
    int calls = 0;
    auto sequence = OrCoroutineExtensions::OnDone(Ticks(1), [&calls] { ++calls; });
    EXPECT_TRUE(sequence->MoveNext());
    EXPECT_TRUE(sequence->MoveNext());  // the ticks end
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(sequence->MoveNext());  // the action runs and pauses
    EXPECT_EQ(calls, 1);
    // The action pauses once after it has run, so a fourth step is needed to find it at its end;
    // that step must not run it again.
    EXPECT_FALSE(sequence->MoveNext());
    EXPECT_EQ(calls, 1);
}

TEST(OrCoroutineExtensions, ExecuteActionRunsOnceAndRefusesReset) {
    int calls = 0;
    EnumeratorPtr action = OrCoroutineExtensions::ExecuteAction([&calls] { ++calls; });
    EXPECT_EQ(Advance(*action, 2), (std::vector<bool>{true, false}));
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(action->Reset(), Runtime::NotSupportedException);

    // A null action is accepted and takes the same two steps as a real one.
    EnumeratorPtr none = OrCoroutineExtensions::ExecuteAction(nullptr);
    EXPECT_EQ(Advance(*none, 2), (std::vector<bool>{true, false}));
}

TEST(CoroutineRunner, RunsCompositesNestedInARoutine) {
    std::vector<std::string> log;
    CoroutineRunner runner({std::make_shared<Engine::Routine>(ParallelThenAction(log))});
    int ticks = 0;
    // The limit of ten keeps a runner that never finishes from hanging the test.
    while (!runner.IsDone() && ticks < 10) {
        runner.Tick();
        ++ticks;
    }
    // Ticks 1-3: the parallel group; 4: the action runs and pauses; 5: the sequence ends
    // and the routine goes on to its end in the same tick.
    EXPECT_EQ(ticks, 5);
    EXPECT_THAT(log, ElementsAre("begin", "parallel done", "end"));
}

}  // namespace CoroutinesTest
