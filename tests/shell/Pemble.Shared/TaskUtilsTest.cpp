/*
 * Checks waits that complete a task once a condition holds, or stops holding, with an optional
 * poll interval and timeout in milliseconds. A wait polls its condition once inside the call and,
 * if that does not settle it, again on later frames. The tests step those frames by hand, so poll
 * counts are exact and simulated time decides when a timeout strikes. Failures are stored in the
 * task and surface when its result is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/Time.hpp"
#include "Pemble/Shared/Services/TaskUtils.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/MainThreadQueue.hpp"

using namespace Pemble::Shared;

namespace {

constexpr float FrameSeconds = 0.01f;  // 10 ms frames

class TaskUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int n) { Engine::StepFrames(n, FrameSeconds); }

    // Returns the text of the exception that reading the result throws, or an empty string if
    // there is none. The tests first make sure that the task has faulted.
    template <typename T>
    static std::string FaultText(const Runtime::Task<T>& task) {
        try {
            task.Result();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(TaskUtilsTest, AConditionAlreadyMetCompletesWithinTheCall) {
    int polls = 0;
    const auto task = TaskUtils::WaitUntil([&] { return ++polls > 0; });
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The condition is true on its first call, so a count of 1 shows that success ends the polling
    // at once.
    EXPECT_EQ(polls, 1);

    const auto withTimeout = TaskUtils::WaitWhile([] { return false; }, 0, 100);
    EXPECT_TRUE(withTimeout.IsCompletedSuccessfully());
}

TEST_F(TaskUtilsTest, WithoutAnIntervalTheConditionIsPolledOnceAFrame) {
    int polls = 0;
    bool done = false;
    const auto task = TaskUtils::WaitUntil([&] {
        ++polls;
        return done;
    });
    // The first poll happened inside the WaitUntil call, before any frame; three frames then bring
    // the count to 4.
    EXPECT_EQ(polls, 1);
    Frames(3);
    EXPECT_EQ(polls, 4);
    EXPECT_FALSE(task.IsCompleted());
    done = true;
    Frames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    Frames(2);
    // The fifth poll saw done and ended the wait, so the two extra frames add nothing.
    EXPECT_EQ(polls, 5);
}

TEST_F(TaskUtilsTest, AnIntervalSpacesThePolls) {
    int polls = 0;
    // The polls fall at 0, 50 and 100 ms. The third makes the comparison 3 < 3, which is false and
    // ends the wait.
    const auto task = TaskUtils::WaitWhile([&] { return ++polls < 3; }, 50);
    Frames(4);  // 40 ms
    EXPECT_EQ(polls, 1);
    Frames(1);  // 50 ms
    EXPECT_EQ(polls, 2);
    Frames(5);  // 100 ms
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskUtilsTest, ATimeoutFailsTheTaskWhileTheConditionKeepsBeingPolled) {
    int polls = 0;
    bool done = false;
    const auto task = TaskUtils::WaitWhile(
        [&] {
            ++polls;
            return !done;
        },
        0, 100);
    // Nine frames make 90 ms, just short of the limit; the tenth reaches 100 ms.
    Frames(9);
    EXPECT_FALSE(task.IsCompleted());
    Frames(1);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(FaultText(task), "The operation has timed out.");
    EXPECT_THROW(task.Result(), Runtime::TimeoutException);

    const int pollsAtTimeout = polls;
    Frames(3);
    EXPECT_GT(polls, pollsAtTimeout);
    // The timeout fails the task but does not stop the polling, and the condition refers to local
    // variables, so it has to be satisfied before the test returns.
    done = true;
    Frames(1);
    const int pollsAtEnd = polls;
    Frames(3);
    EXPECT_EQ(polls, pollsAtEnd);
}

TEST_F(TaskUtilsTest, AThrowingConditionFailsTheTaskWithItsException) {
    struct Case {
        // In milliseconds; -1 is the lowest value accepted.
        int timeout;
        // Frames to step until the poll that throws; 0 means the poll made inside the call.
        int framesBeforeThrow;
    };
    for (const Case c : {Case{-1, 0}, Case{-1, 2}, Case{100, 0}, Case{100, 2}}) {
        int polls = 0;
        const auto task = TaskUtils::WaitUntil(
            [&]() -> bool {
                // Compares the count before this call. With 2, the poll in the call and the first
                // frame's poll return false, and the second frame's poll throws.
                if (polls++ == c.framesBeforeThrow) {
                    throw std::runtime_error("broken condition");
                }
                return false;
            },
            0, c.timeout);
        Frames(c.framesBeforeThrow);
        ASSERT_TRUE(task.IsFaulted()) << c.timeout << " " << c.framesBeforeThrow;
        EXPECT_EQ(FaultText(task), "broken condition");
        // At 10 ms a frame this is 200 ms, well past the 100 ms limit of the last two cases.
        Frames(20);  // the timer firing later changes nothing
        EXPECT_EQ(FaultText(task), "broken condition");
    }
}

TEST_F(TaskUtilsTest, ATimeoutBelowMinusOneIsRefused) {
    // The bad argument throws from the call itself and is not stored in a task.
    EXPECT_THROW(TaskUtils::WaitWhile([] { return true; }, 0, -2), Runtime::ArgumentOutOfRangeException);
}

TEST_F(TaskUtilsTest, WaitForNewFrameCompletesOnTheNextFrame) {
    Frames(1);
    const auto task = TaskUtils::WaitForNewFrame();
    EXPECT_FALSE(task.IsCompleted());
    Frames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace

// A wait whose next poll is dropped with the queue can never resume: its coroutine (and the
// condition it holds) is freed rather than leaked.
TEST_F(TaskUtilsTest, AWaitDroppedWithTheQueueIsFreed) {
    // The condition holds a copy of this pointer, so the use count tells whether the condition
    // still exists.
    auto token = std::make_shared<int>(0);
    {
        const auto task = TaskUtils::WaitUntil([token] { return false; });
        Frames(2);
        EXPECT_FALSE(task.IsCompleted());
    }
    // The task object is gone by now, yet the count is above 1: the queued poll alone keeps the
    // coroutine alive.
    EXPECT_GT(token.use_count(), 1);
    Runtime::MainThreadQueue::ResetForTests();
    EXPECT_EQ(token.use_count(), 1);
}
