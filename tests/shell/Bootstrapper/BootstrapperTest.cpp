/*
 * Drives a start-up runner through scripted steps on a simulated frame clock. Creating the runner
 * starts the run at once, so steps that wait no frames finish inside CreateRunner, and StepFrames
 * carries the waiting ones forward. Listeners must therefore be attached and failure counts set
 * before the runner is created. Expectations compare the shared journal, whose Init and result
 * entries carry the frame number, with exact lists, next to the counters the fixture keeps from
 * the static events. Removing a runner takes effect at the end of a frame, so tear-down tests step
 * a frame before they look.
 */
#include "BootstrapperFixture.hpp"

using Vesk::Bootstrapping::Bootstrapper;
using Vesk::Bootstrapping::StartupInitializer;

namespace BootstrapperTest {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; TEST_F uses the class name as the suite name, so each group of
// tests gets its own.
class BootstrapperRun : public BootstrapperFixture {};

TEST_F(BootstrapperRun, RunsStepsInListOrderEachUntilItsRoutineEnds) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    auto c = std::make_shared<StepC>();
    a->frames = 2;
    c->frames = 1;
    // A waits frames 0 to 2. B waits none, so it starts and ends in frame 2 and C starts in that
    // same frame. C then waits one frame, which puts the success at frame 3.
    CreateRunner({a, b, c});

    // A starts at creation; B and C start in the step where the previous one ends.
    StepFrames(2);
    EXPECT_EQ(Journal(), (Lines{"A.Init@0", "B.Init@2", "C.Init@2"}));
    EXPECT_FALSE(Bootstrapper::IsInitialized());

    StepFrames(1);
    EXPECT_EQ(Journal(), (Lines{"A.Init@0", "B.Init@2", "C.Init@2", "Succeeded@3"}));
    EXPECT_TRUE(Bootstrapper::IsInitialized());
    for (const auto& step : std::vector<std::shared_ptr<ScriptedStep>>{a, b, c}) {
        EXPECT_TRUE(step->IsInitialized());
        EXPECT_FALSE(step->HasFailedToInitialize());
        EXPECT_EQ(step->initCalls, 1);
    }

    // Extra frames after the end show that the result is raised once and not repeated.
    StepFrames(5);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(BootstrapperRun, RaisesEachStepsOnInitializedOnceWhenItEnds) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    b->frames = 1;
    int aRaised = 0;
    int bRaised = 0;
    // Both listeners are added before the runner exists, because A waits no frames and ends inside
    // CreateRunner.
    a->OnInitialized += [&] { ++aRaised; };
    b->OnInitialized += [&] {
        ++bRaised;
        // The step is marked before its event, and before the run's result.
        EXPECT_TRUE(Bootstrapper::Instance()->Initializers()[1]->IsInitialized());
        EXPECT_FALSE(Bootstrapper::IsInitialized());
    };
    CreateRunner({a, b});
    EXPECT_EQ(aRaised, 1);
    EXPECT_EQ(bRaised, 0);
    // B needs one frame; the two beyond it would reveal a second raise of either event.
    StepFrames(3);
    EXPECT_EQ(aRaised, 1);
    EXPECT_EQ(bRaised, 1);
}

TEST_F(BootstrapperRun, EmptyListSucceedsAtOnce) {
    // With nothing to wait for, success is raised inside CreateRunner, at frame 0. The fixture's
    // listeners catch it because SetUp attached them earlier.
    CreateRunner({});
    EXPECT_TRUE(Bootstrapper::IsInitialized());
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(Journal(), (Lines{"Succeeded@0"}));
}

TEST_F(BootstrapperRun, SkipsEmptyEntries) {
    auto a = std::make_shared<StepA>();
    auto c = std::make_shared<StepC>();
    // Null entries are passed over without costing a frame, so A, C and the success all fall in
    // frame 0.
    CreateRunner({nullptr, a, nullptr, c});
    EXPECT_EQ(Journal(), (Lines{"A.Init@0", "C.Init@0", "Succeeded@0"}));
}

TEST_F(BootstrapperRun, StopsAtTheFirstFailureAndRaisesTheStaticErrorOnce) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    auto c = std::make_shared<StepC>();
    a->failuresLeft = 1;
    a->frames = 1;
    std::vector<std::string> messages;
    a->OnInitializationError += [&](std::string message) { messages.push_back(message); };
    Bootstrapper& runner = CreateRunner({a, b, c});

    // The failure comes at frame 1. The other nine frames give the run ample time to start B or C,
    // so their zero call counts mean it really stopped.
    StepFrames(10);
    EXPECT_EQ(Journal(), (Lines{"A.Init@0", "Failed@1"}));
    EXPECT_EQ(messages, (Lines{"A could not start"}));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(Bootstrapper::IsInitialized());
    EXPECT_FALSE(a->IsInitialized());
    EXPECT_TRUE(a->HasFailedToInitialize());
    // The runner keeps hold of the step that failed; a retry resumes from this one.
    EXPECT_EQ(runner.failedInitializer(), a);
    EXPECT_EQ(b->initCalls, 0);
    EXPECT_EQ(c->initCalls, 0);
    // Every listed step is still found.
    EXPECT_EQ(runner.GetInitializer<StepA>(), a);
    EXPECT_EQ(runner.GetInitializer<StepB>(), b);
    EXPECT_EQ(runner.GetInitializer<StepC>(), c);
}

TEST_F(BootstrapperRun, AThrowingStepFailsWithTheExceptionText) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    a->frames = 2;  // thrown after its nested wait, two frames in
    a->throwText = "disk full";
    std::vector<std::string> messages;
    a->OnInitializationError += [&](std::string message) { messages.push_back(message); };
    Bootstrapper& runner = CreateRunner({a, b});

    // The exception leaves Init at frame 2, and the runner turns it into the same step event and
    // static error that a reported failure gives, with the exception text as the message. It is
    // logged as well.
    StepFrames(5);
    EXPECT_EQ(messages, (Lines{"disk full"}));
    EXPECT_EQ(Journal(), (Lines{"A.Init@0", "Failed@2"}));
    EXPECT_TRUE(a->HasFailedToInitialize());
    EXPECT_EQ(runner.failedInitializer(), a);
    EXPECT_EQ(b->initCalls, 0);
    EXPECT_TRUE(Logged("disk full"));
    // The run has to count as ended here, since a retry is ignored while one is in progress.
    EXPECT_FALSE(runner.IsRunning());
}

TEST_F(BootstrapperRun, AnErrorReportedAfterTheStepEndedIsNotSeen) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    b->frames = 2;
    CreateRunner({a, b});
    // A ended inside CreateRunner and the run is now waiting on B. The report still sets A's own
    // failure flag, but the run no longer listens to A, so it goes on to succeed.
    a->ReportLate("too late");
    StepFrames(3);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(a->HasFailedToInitialize());
}

class BootstrapperRetry : public BootstrapperFixture {};

TEST_F(BootstrapperRetry, ResumesAtTheFailedStepAndRedoesItsWork) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    auto c = std::make_shared<StepC>();
    b->failuresLeft = 1;
    // B uses up its single failure in frame 0, inside this call, so C has not started.
    Bootstrapper& runner = CreateRunner({a, b, c});
    StepFrames(1);
    ASSERT_EQ(failed, 1);
    // Drops the entries of the first run, so that the comparison below covers the retry alone.
    Journal().clear();

    runner.Retry();
    EXPECT_FALSE(b->IsInitialized());  // the base retry waits a frame first
    // The retry was asked for in frame 1 and waits one frame, so B starts again at frame 2. B and
    // C wait no frames, which puts the success there too.
    StepFrames(1);
    // A is not run again; B releases the failed attempt, then starts over.
    EXPECT_EQ(Journal(), (Lines{"B.Destroy", "B.Init@2", "C.Init@2", "Succeeded@2"}));
    EXPECT_EQ(a->initCalls, 1);
    EXPECT_EQ(b->initCalls, 2);
    EXPECT_TRUE(b->workDone);
    EXPECT_TRUE(b->IsInitialized());
    EXPECT_TRUE(b->HasFailedToInitialize());  // kept until tear-down
    EXPECT_EQ(runner.failedInitializer(), nullptr);
    EXPECT_TRUE(Bootstrapper::IsInitialized());
    EXPECT_EQ(succeeded, 1);
}

TEST_F(BootstrapperRetry, AStepThatFailsAgainIsReportedAgainAndNeverAsSuccess) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    // The first run takes one failure and the first retry takes the other, so failed reaches 2 and
    // the second retry is the one that succeeds.
    a->failuresLeft = 2;
    std::vector<std::string> messages;
    a->OnInitializationError += [&](std::string message) { messages.push_back(message); };
    Bootstrapper& runner = CreateRunner({a, b});

    runner.Retry();
    // One frame is enough for the retry to fail; the other two would let B start if the run
    // wrongly went on.
    StepFrames(3);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(a->IsInitialized());
    EXPECT_FALSE(Bootstrapper::IsInitialized());
    EXPECT_EQ(b->initCalls, 0);
    // One message for each attempt shows that the listener on the step survives a retry and is not
    // called twice for one failure.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(runner.failedInitializer(), a);

    runner.Retry();
    StepFrames(1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(a->workDone);
    EXPECT_EQ(b->initCalls, 1);
}

TEST_F(BootstrapperRetry, AfterSuccessRunsNothingAndRaisesOnInitializedAgain) {
    auto a = std::make_shared<StepA>();
    Bootstrapper& runner = CreateRunner({a});
    // No frame is stepped here: with no step left to run, the success event is raised again within
    // the call, taking succeeded from 1 to 2.
    runner.Retry();
    EXPECT_EQ(a->initCalls, 1);
    EXPECT_EQ(succeeded, 2);
    EXPECT_TRUE(Bootstrapper::IsInitialized());
}

TEST_F(BootstrapperRetry, IsIgnoredWhileARunIsInProgress) {
    auto a = std::make_shared<StepA>();
    a->frames = 2;
    Bootstrapper& runner = CreateRunner({a});
    ASSERT_TRUE(runner.IsRunning());
    // A is still waiting in frame 0, so this call leaves a log line and nothing else. A second
    // Init or a second success would show in the counts below.
    runner.Retry();
    StepFrames(3);
    EXPECT_EQ(a->initCalls, 1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(Logged("Retry ignored"));
}

class BootstrapperInstance : public BootstrapperFixture {};

TEST_F(BootstrapperInstance, FirstRunnerIsInstanceAndPersistent) {
    Bootstrapper& runner = CreateRunner({});
    EXPECT_EQ(Bootstrapper::Instance(), &runner);
    EXPECT_TRUE(runner.gameObject().isPersistent());
}

TEST_F(BootstrapperInstance, ASecondRunnerDestroysItsObjectAndLeavesTheFirstAlone) {
    auto a = std::make_shared<StepA>();
    auto other = std::make_shared<StepB>();
    // Keeps the first run in progress while the second runner appears, so any interference with it
    // would show.
    a->frames = 3;
    Bootstrapper& first = CreateRunner({a});
    StepFrames(1);

    Engine::GameObject& secondObject = Engine::GameObject::Create("Bootstrapper");
    // The reference is taken before the component is added, because adding it destroys the object.
    // The reference tests false straight after that, before a frame has passed.
    const Engine::Ref<Engine::GameObject> secondRef(secondObject);
    secondObject.AddComponent<Bootstrapper>(Bootstrapper::InitializerList{other});
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Bootstrapper::Instance(), &first);
    EXPECT_EQ(other->initCalls, 0);

    // The second one's removal (end of frame) touches neither Instance nor the run.
    StepFrames(3);
    EXPECT_EQ(Bootstrapper::Instance(), &first);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(a->IsInitialized());

    // Removing the real instance does clear Instance and tear down the step that ran, unlike the
    // removal of the second runner.
    Engine::Destroy(&first.gameObject());
    StepFrames(1);
    EXPECT_EQ(Bootstrapper::Instance(), nullptr);
    EXPECT_EQ(Journal().back(), "A.Destroy");
}

TEST_F(BootstrapperInstance, RaisesMapReadyBeforeTheFirstStepStarts) {
    auto a = std::make_shared<StepA>();
    // By the time this event is raised, both Instance and the lookup by class already work,
    // although no step has started.
    Bootstrapper::OnInitializersMapReady += [&] {
        Journal().push_back("MapReady");
        EXPECT_EQ(Bootstrapper::Instance()->GetInitializer<StepA>(), a);
    };
    CreateRunner({a});
    EXPECT_EQ(Journal(), (Lines{"MapReady", "A.Init@0", "Succeeded@0"}));
}

class BootstrapperLookup : public BootstrapperFixture {};

// The lookup goes by the exact class of a step, so asking for a base class gives null even though
// a listed step derives from it.
TEST_F(BootstrapperLookup, FindsOnlyTheExactType) {
    auto a = std::make_shared<StepA>();
    Bootstrapper& runner = CreateRunner({a});
    EXPECT_EQ(runner.GetInitializer<StepA>(), a);
    EXPECT_EQ(runner.GetInitializer<StepB>(), nullptr);         // not listed
    EXPECT_EQ(runner.GetInitializer<ScriptedStep>(), nullptr);  // a base class
    EXPECT_EQ(runner.GetInitializer<StartupInitializer>(), nullptr);
}

TEST_F(BootstrapperLookup, TwoStepsOfOneClassKeepTheFirstAndSayWhy) {
    auto first = std::make_shared<StepA>();
    auto second = std::make_shared<StepA>();
    // The clash affects the lookup alone: the first entry keeps the place, and the logged error
    // gives both list positions.
    Bootstrapper& runner = CreateRunner({first, second});
    EXPECT_EQ(runner.GetInitializer<StepA>(), first);
    EXPECT_TRUE(Logged("Error: Bootstrapper: start-up steps 0 and 1 are of the same class"));
    // Both still run, in list order.
    EXPECT_EQ(first->initCalls, 1);
    EXPECT_EQ(second->initCalls, 1);
}

class BootstrapperTearDown : public BootstrapperFixture {};

TEST_F(BootstrapperTearDown, DestroysTheStepsThatRanInReverseOrder) {
    auto a = std::make_shared<StepA>();
    auto b = std::make_shared<StepB>();
    auto c = std::make_shared<StepC>();
    // D shares its class with C and would also write "C.Destroy", so tearing it down by mistake
    // would add a second such entry to the journal.
    auto d = std::make_shared<StepC>();
    // C fails in frame 0, which ends the run before D is reached.
    c->failuresLeft = 1;
    b->OnWillBeDestroyed += [&] { Journal().push_back("B.WillBeDestroyed"); };
    b->OnDestroyed += [&] { Journal().push_back("B.Destroyed"); };
    Bootstrapper& runner = CreateRunner({a, b, c, d});
    ASSERT_EQ(failed, 1);
    Journal().clear();

    Engine::Destroy(&runner.gameObject());
    StepFrames(1);
    // D never ran and is left alone; the failed C is torn down.
    EXPECT_EQ(Journal(), (Lines{"C.Destroy", "B.WillBeDestroyed", "B.Destroy", "B.Destroyed", "A.Destroy"}));
    // Tear-down clears both flags, including the failure flag that a successful retry leaves set.
    for (const auto& step : std::vector<std::shared_ptr<ScriptedStep>>{a, b, c}) {
        EXPECT_FALSE(step->IsInitialized());
        EXPECT_FALSE(step->HasFailedToInitialize());
    }
    EXPECT_EQ(d->initCalls, 0);
    EXPECT_EQ(Bootstrapper::Instance(), nullptr);
}

TEST_F(BootstrapperTearDown, ClearsTheRunsResultButKeepsStaticListeners) {
    auto a = std::make_shared<StepA>();
    Bootstrapper& runner = CreateRunner({a});
    ASSERT_TRUE(Bootstrapper::IsInitialized());
    Engine::Destroy(&runner.gameObject());
    StepFrames(1);
    EXPECT_FALSE(Bootstrapper::IsInitialized());
    // The one listener is the fixture's own from SetUp. It survives the runner, which is why
    // succeeded reaches 2 in the second run below.
    EXPECT_EQ(Bootstrapper::OnInitialized.Count(), 1u);

    // A new runner may start over with the same step.
    CreateRunner({a});
    EXPECT_EQ(a->initCalls, 2);
    EXPECT_EQ(succeeded, 2);
}

TEST_F(BootstrapperTearDown, AThrowingDestroyDoesNotStopTheOthers) {
    class BadDestroy final : public StartupInitializer {
    public:
        Engine::Routine Init() override { co_return; }
        void Destroy() override { throw Runtime::InvalidOperationException("stuck"); }
    };
    auto a = std::make_shared<StepA>();
    // The throwing step is listed last. Steps are destroyed in reverse order, so it goes first and
    // A.Destroy can appear only if the exception was contained.
    Bootstrapper& runner = CreateRunner({a, std::make_shared<BadDestroy>()});
    Engine::Destroy(&runner.gameObject());
    StepFrames(1);
    EXPECT_TRUE(Logged("stuck"));
    EXPECT_EQ(Journal().back(), "A.Destroy");
}

TEST_F(BootstrapperTearDown, StoppingARunMidStepLeavesNoListenerOnTheStep) {
    auto a = std::make_shared<StepA>();
    a->frames = 5;
    Bootstrapper& runner = CreateRunner({a});
    // While a step runs, the runner holds one listener on its error event. The count of 1 makes
    // the later 0 meaningful.
    ASSERT_EQ(a->OnInitializationError.Count(), 1u);
    Engine::Destroy(&runner.gameObject());
    StepFrames(2);
    EXPECT_EQ(a->OnInitializationError.Count(), 0u);
    // A run cut off in the middle of a step reports neither success nor failure.
    EXPECT_EQ(succeeded + failed, 0);
}

}  // namespace
}  // namespace BootstrapperTest
