/*
 * Checks when routines start, resume and end. StartCoroutine runs a routine up to its first
 * suspension before returning; later steps are run by the scheduler while frames are stepped. The
 * tests record frame numbers to show which frame, and which phase of it, each kind of wait resumes
 * in, and how stopping, losing the owner, an exception or an awaited task affects the routine.
 * Locals passed to routines by pointer must outlive the last step.
 */
#include <gmock/gmock.h>

#include <Runtime/Task.hpp>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;
using ::testing::ElementsAre;

namespace {

class RoutineTest : public EngineFixture {
protected:
    // A Probe serves as the owner because any behaviour can host a routine; its journal entries
    // play no part here.
    Behaviour& Owner(const char* name = "owner") { return GameObject::Create(name).AddComponent<Probe>(); }
    std::vector<std::string> steps;
    void Step(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

// The function is taken by value so that the routine's frame holds its own copy; a reference to
// the caller's temporary would dangle after the first yield.
Routine Inner(std::function<void(const std::string&)> note) {
    note("inner1");
    co_yield nullptr;
    note("inner2");
    co_yield nullptr;
    note("inner3");
}

Routine Outer(std::function<void(const std::string&)> note) {
    note("outer1");
    // The outer routine stays suspended here until the inner one has ended.
    co_yield Inner(note);
    note("outer2");
}

TEST_F(RoutineTest, NullYieldResumesNextFrameAndNestedRoutineRunsInPlace) {
    Behaviour& owner = Owner();
    StepFrames(1, 0.01f);
    owner.StartCoroutine(Outer([this](const std::string& s) { Step(s); }));
    StepFrames(3, 0.01f);
    // Entering the nested routine and returning from it cost no frame: inner1 shares frame 1 with
    // outer1, and outer2 shares frame 3 with inner3.
    EXPECT_THAT(steps, ElementsAre("outer1@1", "inner1@1", "inner2@2", "inner3@3", "outer2@3"));
}

struct WaitCase {
    float wait;
    float dt;
    int resumeFrame;
};

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

Routine WaitThenNote(float seconds, int* resumedAt) {
    co_yield WaitForSeconds{seconds};
    *resumedAt = Time::frameCount();
}

TEST_P(WaitForSecondsTest, ResumesOnFirstFrameWhereElapsedReachesTheWait) {
    const WaitCase c = GetParam();
    Behaviour& owner = Owner();
    // Stays -1 if the routine never resumes, which matches none of the cases.
    int resumedAt = -1;
    StepFrames(1, c.dt);  // started during frame 1's idle time, as if from Start
    owner.StartCoroutine(WaitThenNote(c.wait, &resumedAt));
    // Well past the latest resume expected, frame 26.
    StepFrames(100, c.dt);
    EXPECT_EQ(resumedAt, c.resumeFrame);
}

// The routine starts in frame 1, so the result is 1 plus the frames needed: 0.5 s at 0.02 s takes
// 25, giving 26, and 0.05 s takes 3, giving 4. A wait of zero still costs one frame.
INSTANTIATE_TEST_SUITE_P(Cases, WaitForSecondsTest,
                         ::testing::Values(WaitCase{0.5f, 0.02f, 26}, WaitCase{0.5f, 0.1f, 6},
                                           WaitCase{0.05f, 0.02f, 4}, WaitCase{0.0f, 0.02f, 2},
                                           WaitCase{0.5f, 0.3f, 3}));

TEST_F(RoutineTest, WaitForSecondsUsesGameTimeAndRealtimeIgnoresScale) {
    Behaviour& owner = Owner();
    int game = -1;
    int real = -1;
    owner.StartCoroutine(WaitThenNote(0.1f, &game));
    // The pointer is a parameter and not a capture: parameters are copied into the routine's
    // frame, while captures would die with the temporary lambda.
    owner.StartCoroutine([](int* at) -> Routine {
        co_yield WaitForSecondsRealtime{0.1f};
        *at = Time::frameCount();
    }(&real));
    // At half speed a 0.05 s frame adds 0.025 s of game time, so 0.1 s takes 4 frames; in real
    // time it takes 2.
    Time::SetTimeScale(0.5f);
    StepFrames(20, 0.05f);
    EXPECT_EQ(real, 2);
    EXPECT_EQ(game, 4);
}

Routine SelfStopping(Behaviour& owner, Coroutine* self, std::vector<std::string>* out) {
    out->push_back("before");
    // The first step runs inside StartCoroutine, before the caller has stored the handle in self.
    // Yielding first makes sure that *self is set when it is used below.
    co_yield nullptr;
    owner.StopCoroutine(*self);
    // Stopping does not cut the running step short; the routine ends when it reaches the next
    // yield.
    out->push_back("after stop, same step");
    co_yield nullptr;
    out->push_back("never");
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextYield) {
    Behaviour& owner = Owner();
    Coroutine self;
    std::vector<std::string> out;
    self = owner.StartCoroutine(SelfStopping(owner, &self, &out));
    StepFrames(4, 0.01f);
    EXPECT_THAT(out, ElementsAre("before", "after stop, same step"));
    EXPECT_FALSE(self.IsRunning());
}

Routine Forever(int* count) {
    for (;;) {
        ++*count;
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, RoutinesEndWhenOwnerIsDeactivatedOrDestroyed) {
    Behaviour& a = Owner("a");
    Behaviour& b = Owner("b");
    int countA = 0;
    int countB = 0;
    a.StartCoroutine(Forever(&countA));
    b.StartCoroutine(Forever(&countB));
    StepFrames(2, 0.01f);
    a.gameObject().SetActive(false);
    Destroy(b.gameObject());
    StepFrames(2, 0.01f);
    // Activating the object again must not revive its routine, so countA stays the same.
    a.gameObject().SetActive(true);
    StepFrames(2, 0.01f);
    // One step on starting and one in each of the first two frames make 3. Destroying b between
    // frames stops its routine at once, so the next frame adds nothing.
    EXPECT_EQ(countA, 3);
    EXPECT_EQ(countB, 3);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndGivesEmptyHandle) {
    Behaviour& owner = Owner("sleeper");
    owner.gameObject().SetActive(false);
    int count = 0;
    EXPECT_FALSE(owner.StartCoroutine(Forever(&count)));
    // A started routine would have counted to 1 straight away, so 0 shows that its body was never
    // entered.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Logged("sleeper"));
}

Routine ThrowsOnSecondStep() {
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, ExceptionIsLoggedWithOwnerAndEndsOnlyThatRoutine) {
    Behaviour& owner = Owner("host");
    int count = 0;
    const Coroutine failing = owner.StartCoroutine(ThrowsOnSecondStep());
    owner.StartCoroutine(Forever(&count));
    StepFrames(3, 0.01f);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(Logged("routine failed (in a routine of 'host')"));
    // One step on starting plus three frames: the failure in frame 1 does not cost the other
    // routine a step.
    EXPECT_EQ(count, 4);
}

// A hand-written enumerator: yields none twice, then ends.
class TwoFrames : public IEnumerator {
public:
    explicit TwoFrames(int* steps) : steps_(steps) {}
    // Counts the final call too: it returns true at 1 and 2 and false at 3, which ends the
    // routine.
    bool MoveNext() override { return ++*steps_ <= 2; }
    const YieldInstruction& Current() const override { return current_; }

private:
    int* steps_;
    YieldInstruction current_;
};

TEST_F(RoutineTest, HandWrittenEnumeratorRunsOnTheSameScheduler) {
    Behaviour& owner = Owner();
    int steps = 0;
    const Coroutine handle = owner.StartCoroutine(std::make_shared<TwoFrames>(&steps));
    // As with a coroutine, starting makes the first MoveNext call at once.
    EXPECT_EQ(steps, 1);
    StepFrames(1, 0.01f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(handle.IsRunning());
    StepFrames(1, 0.01f);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, WaitUntilEndOfFrameAndFixedUpdateResumeAtTheirPhases) {
    class Phases : public Behaviour {
    public:
        void Update() override { log->push_back("Update"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
        void FixedUpdate() override { log->push_back("FixedUpdate"); }
        std::vector<std::string>* log = nullptr;
    };
    std::vector<std::string> log;
    Phases& owner = GameObject::Create("p").AddComponent<Phases>();
    owner.log = &log;
    bool flag = false;
    owner.StartCoroutine([](std::vector<std::string>* out, bool* flag) -> Routine {
        // The condition is polled after Update and before LateUpdate, which is where "until"
        // appears in the log.
        co_yield WaitUntil{[flag] { return *flag; }};
        out->push_back("until");
        co_yield WaitForEndOfFrame{};
        out->push_back("endOfFrame");
        co_yield WaitForFixedUpdate{};
        out->push_back("fixed");
    }(&log, &flag));
    StepFrames(1, 0.01f);
    flag = true;
    // The fixed step needs 0.02 s. Frame 1 left 0.01 s, so frame 2 has 0.03 s, runs one step and
    // again leaves 0.01 s; frame 3 likewise runs one, after which "fixed" is logged.
    StepFrames(2, 0.02f);
    EXPECT_THAT(log, ElementsAre("Update", "LateUpdate", "FixedUpdate", "Update", "until", "LateUpdate",
                                 "endOfFrame", "FixedUpdate", "fixed", "Update", "LateUpdate"));
}

// A routine started from Update (inside a frame) that waits one frame resumes in the next
// frame's routine pass, not in the pass of the frame that started it.
TEST_F(RoutineTest, RoutineStartedInsideAFrameResumesInTheNextFrame) {
    class Starter : public Behaviour {
    public:
        void Update() override {
            // Limits the start to a single frame, so just one routine writes to out.
            if (Time::frameCount() != 2) {
                return;
            }
            StartCoroutine([](std::vector<std::string>* out) -> Routine {
                out->push_back("first@" + std::to_string(Time::frameCount()));
                co_yield nullptr;
                out->push_back("second@" + std::to_string(Time::frameCount()));
            }(out));
        }
        std::vector<std::string>* out = nullptr;
    };
    std::vector<std::string> out;
    GameObject::Create("starter").AddComponent<Starter>().out = &out;
    StepFrames(4, 0.01f);
    EXPECT_THAT(out, ElementsAre("first@2", "second@3"));
}

Routine AwaitValue(Runtime::Task<int> task, std::vector<std::string>* out) {
    out->push_back("before@" + std::to_string(Time::frameCount()));
    // A task that has already finished lets the routine run straight on; otherwise it is
    // suspended, and a faulted task throws here.
    const int value = co_await task;
    out->push_back("got " + std::to_string(value) + "@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitedTaskResumesTheRoutineOnTheSchedulerAfterItCompletes) {
    Behaviour& owner = Owner();
    Runtime::TaskCompletionSource<int> source;
    std::vector<std::string> out;
    StepFrames(1, 0.01f);
    const Coroutine handle = owner.StartCoroutine(AwaitValue(source.Task(), &out));
    StepFrames(3, 0.01f);
    EXPECT_THAT(out, ElementsAre("before@1"));
    EXPECT_TRUE(handle.IsRunning());
    // Frame 4 is over by now, so the routine picks up the result in frame 5.
    source.SetResult(7);
    EXPECT_THAT(out, ElementsAre("before@1"));  // not resumed from the completing call
    StepFrames(2, 0.01f);
    EXPECT_THAT(out, ElementsAre("before@1", "got 7@5"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AwaitedDelayResumesInTheFirstFrameAfterItsTimerFired) {
    Behaviour& owner = Owner();
    std::vector<std::string> out;
    bool timerFired = false;
    int firedAt = -1;
    owner.StartCoroutine([](std::vector<std::string>* out) -> Routine {
        co_await Runtime::Delay(0.05);
        out->push_back("resumed@" + std::to_string(Time::frameCount()));
    }(&out));
    // A second delay of the same length, started at the same time, shows when the timer fires
    // independently of the routine.
    Runtime::Delay(0.05).OnCompleted([&] {
        timerFired = true;
        firedAt = Time::frameCount();
    });
    StepFrames(5, 0.02f);
    ASSERT_TRUE(timerFired);
    // The timer fires in the queue pass of frame 3 (0.06 s), after that frame's routines.
    EXPECT_EQ(firedAt, 3);
    EXPECT_THAT(out, ElementsAre("resumed@4"));
}

TEST_F(RoutineTest, AwaitingACompletedTaskContinuesInline) {
    Behaviour& owner = Owner();
    std::vector<std::string> out;
    owner.StartCoroutine(AwaitValue(Runtime::FromResult(3), &out));
    // Both entries carry frame 0 although no frame was stepped, so the await did not suspend.
    EXPECT_THAT(out, ElementsAre("before@0", "got 3@0"));
}

TEST_F(RoutineTest, FaultedAwaitedTaskIsRethrownInsideTheRoutineAndLoggedWithItsOwner) {
    Behaviour& owner = Owner("waiter");
    Runtime::TaskCompletionSource<int> source;
    std::vector<std::string> out;
    const Coroutine handle = owner.StartCoroutine(AwaitValue(source.Task(), &out));
    source.SetException(std::make_exception_ptr(std::runtime_error("load failed")));
    StepFrames(2, 0.01f);
    EXPECT_FALSE(handle.IsRunning());
    // The exception leaves the routine at the await, so the line that records the value is not
    // reached.
    EXPECT_THAT(out, ElementsAre("before@0"));
    EXPECT_TRUE(Logged("load failed (in a routine of 'waiter')"));
}

// The other order: the owner goes (or the routine is stopped) while the task is still
// running; the task's later completion must neither resume nor touch the routine's frame.
struct OwnerGoneCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases cannot capture and get what they need
    // as arguments.
    void (*end)(Behaviour& owner, const Coroutine& handle);
};

class RoutineOwnerGoneFirstTest : public RoutineTest, public ::testing::WithParamInterface<OwnerGoneCase> {};

TEST_P(RoutineOwnerGoneFirstTest, TaskCompletingAfterwardsResumesNothing) {
    Behaviour& owner = Owner();
    Runtime::TaskCompletionSource<int> source;
    std::vector<std::string> out;
    const Coroutine handle = owner.StartCoroutine(AwaitValue(source.Task(), &out));
    StepFrames(1, 0.01f);
    GetParam().end(owner, handle);
    // Gives a destroyed owner time to be torn down fully before the task completes.
    StepFrames(2, 0.01f);
    EXPECT_FALSE(handle.IsRunning());
    source.SetResult(1);
    StepFrames(3, 0.01f);
    EXPECT_THAT(out, ElementsAre("before@0"));
    // No continuation for the ended routine may be left waiting in the queue.
    EXPECT_EQ(Runtime::MainThreadQueue::Instance().PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RoutineOwnerGoneFirstTest,
    ::testing::Values(
        OwnerGoneCase{"OwnerDestroyed",
                      [](Behaviour& owner, const Coroutine&) { Destroy(owner.gameObject()); }},
        OwnerGoneCase{"OwnerDeactivated",
                      [](Behaviour& owner, const Coroutine&) { owner.gameObject().SetActive(false); }},
        OwnerGoneCase{"RoutineStopped",
                      [](Behaviour& owner, const Coroutine& handle) { owner.StopCoroutine(handle); }}),
    [](const ::testing::TestParamInfo<OwnerGoneCase>& info) { return std::string(info.param.name); });

}  // namespace
