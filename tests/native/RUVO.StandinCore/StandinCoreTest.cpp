// The stand-in kit's common machinery: ids, arenas and the three ways of delivery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "StandinCore/Arena.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/IdTable.hpp"

namespace {

using namespace StandinCore;

// Add hands out consecutive ids from 1, and Take moves the value out and drops its entry in one
// step, so a second Take of the same id finds nothing.
TEST(IdTable, IdsCountFromOneAndTakeAnswersWhetherItRemovedOne) {
    IdTable<std::string> table;
    EXPECT_EQ(table.Add("a"), 1);
    EXPECT_EQ(table.Add("b"), 2);
    EXPECT_EQ(table.Take(1), std::optional<std::string>("a"));
    EXPECT_EQ(table.Take(1), std::nullopt);
    EXPECT_FALSE(table.Contains(-1));
    EXPECT_EQ(table.Add("c"), 3);  // ids are never reused
}

TEST(ObserverIds, AreNeverZeroEvenAfterWrapping) {
    ObserverIds fresh;
    EXPECT_EQ(fresh.Next(), 1u);
    // Starts one below the 32-bit maximum: the first Next reaches 4294967295, and the following
    // one would wrap to 0, which is skipped in favour of 1.
    ObserverIds nearTheEnd(std::numeric_limits<std::uint32_t>::max() - 1);
    EXPECT_EQ(nearTheEnd.Next(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(nearTheEnd.Next(), 1u);
}

TEST(Arena, KeepsCopiesUntilReleased) {
    Arena arena;
    const char* text = arena.Keep("hello");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello");
    // Release goes by the pointer that Keep returned and answers whether the arena still owned it.
    // The text must not be read after this; the second call passes the bare address.
    EXPECT_TRUE(arena.Release(text));
    EXPECT_FALSE(arena.Release(text));  // not the arena's any more
    arena.Keep("left for the instance's free");  // ReleaseAll in the destructor; ASan sees no leak
}

TEST(GameQueue, RunsWhatWasQueuedBeforeTheCallInOrder) {
    GameQueue queue;
    std::vector<int> journal;
    queue.Post([&] { journal.push_back(1); });
    // This task posts while RunAll is running. RunAll counts 2 and leaves the third pending, so a
    // task that keeps posting itself again cannot hold one call forever.
    queue.Post([&] {
        journal.push_back(2);
        queue.Post([&] { journal.push_back(3); });  // waits for the next frame
    });
    EXPECT_EQ(queue.RunAll(), 2u);
    EXPECT_THAT(journal, ::testing::ElementsAre(1, 2));
    EXPECT_EQ(queue.Pending(), 1u);
    queue.RunAll();
    EXPECT_THAT(journal, ::testing::ElementsAre(1, 2, 3));
}

TEST(Worker, RunsOnItsOwnThreadAndDrainWaitsForEverythingPosted) {
    Worker worker;
    std::atomic<int> runs{0};
    std::thread::id seen;
    for (int i = 0; i < 10; ++i) {
        worker.Post([&] {
            seen = std::this_thread::get_id();
            ++runs;
        });
    }
    worker.Drain();
    EXPECT_EQ(runs, 10);
    EXPECT_NE(seen, std::this_thread::get_id());
}

TEST(Worker, TheDestructorRunsWhatIsQueuedAndJoins) {
    std::atomic<int> runs{0};
    {
        // The inner scope ends the worker's life before the check; runs is declared outside it
        // because queued tasks still use it while the destructor works them off.
        Worker worker;
        for (int i = 0; i < 5; ++i) {
            worker.Post([&] { ++runs; });
        }
    }
    EXPECT_EQ(runs, 5);
}

TEST(Deliver, InlineRunsAtOnceGameWaitsForThePump) {
    Worker worker;
    GameQueue game;
    int runs = 0;
    Deliver(DeliveryMode::Inline, [&] { ++runs; }, worker, game);
    EXPECT_EQ(runs, 1);
    Deliver(DeliveryMode::Game, [&] { ++runs; }, worker, game);
    EXPECT_EQ(runs, 1);
    game.RunAll();
    EXPECT_EQ(runs, 2);
}

TEST(Control, TheFailureKnobAppliesToTheNextInstantiateOnly) {
    Control control;
    EXPECT_FALSE(control.TakeFailure());
    control.FailNextInstantiate();
    EXPECT_TRUE(control.TakeFailure());
    EXPECT_FALSE(control.TakeFailure());
    control.CountFree();
    EXPECT_EQ(control.FreeCount(), 1);
    std::vector<std::string> lines;
    // The lambda captures nothing, so it converts to a plain function pointer; the vector travels
    // as the untyped pointer and must outlive each Report made through the sink.
    control.SetReportSink([](const char* line, void* out) { static_cast<std::vector<std::string>*>(out)->emplace_back(line); },
                          &lines);
    control.Report("free");
    EXPECT_THAT(lines, ::testing::ElementsAre("free"));
}

}  // namespace
