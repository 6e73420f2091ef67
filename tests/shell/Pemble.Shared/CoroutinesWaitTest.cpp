/*
 * Checks the single waits: on time, on a condition, on bus events, and on engine objects such as
 * buttons and animations. Most tests step a wait directly with MoveNext, where true means still
 * waiting and false means finished, and change the clock, bus or engine between steps. Event and
 * button waits attach their listener at the first step and detach it when they end, so listener
 * counts are checked as well as results. The last test joins several waits in one routine under a
 * runner.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Animation.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/UI/Button.hpp>
#include <Runtime/Exceptions.hpp>

#include "CoroutinesTestSupport.hpp"
#include "Pemble/Shared/Coroutines/CoroutineExtensions.hpp"
#include "Pemble/Shared/Coroutines/CoroutineRunner.hpp"
#include "Pemble/Shared/Coroutines/PlayAnimation.hpp"
#include "Pemble/Shared/Coroutines/TickerCoroutine.hpp"
#include "Pemble/Shared/Coroutines/WaitForAnyEvent.hpp"
#include "Pemble/Shared/Coroutines/WaitForButtonClick.hpp"
#include "Pemble/Shared/Coroutines/WaitForEvent.hpp"
#include "Pemble/Shared/Coroutines/WaitForTime.hpp"
#include "Pemble/Shared/Coroutines/WaitUntil.hpp"
#include "Pemble/Shared/Coroutines/WaitUntilDestroyed.hpp"
#include "Pemble/Shared/Services/EventService.hpp"

namespace CoroutinesTest {
namespace {

using ::testing::ElementsAre;

// The events are aggregates with a base class, so the first empty braces in Ping{{}, 7} initialise
// the base and 7 goes to the value.
struct Ping : ::Pemble::Shared::IEvent {
    int value = 0;
};
struct Pong : ::Pemble::Shared::IEvent {
    std::string text;
};
struct Other : ::Pemble::Shared::IEvent {};

class TimedWaitTest : public ::testing::Test {
protected:
    // The waits share this clock with the test, so advancing it here is what they see at their
    // next step.
    std::shared_ptr<FakeTimeProvider> time = std::make_shared<FakeTimeProvider>();
};

class EventWaitTest : public ::testing::Test {
protected:
    std::shared_ptr<::Pemble::Shared::EventService> bus = std::make_shared<::Pemble::Shared::EventService>();
};

// A clean engine per test, for the waits on engine objects.
class EngineWaitTest : public ::testing::Test {
protected:
    // Engine state is global. The reset on both sides keeps objects from an earlier test out and
    // leaves none behind for the next.
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

}  // namespace

TEST_F(TimedWaitTest, WaitCountsFromConstructionNotFromTheStart) {
    // The 1.5 seconds start running here. The clock then reaches 1.0 and 1.4, which is too early,
    // and 1.5, where the wait is over because reaching the limit is enough.
    WaitForTime wait(1.5f, time);
    time->AdvanceSeconds(1.0);
    EXPECT_TRUE(wait.MoveNext());
    time->AdvanceSeconds(0.4);
    EXPECT_TRUE(wait.MoveNext());
    time->AdvanceSeconds(0.1);
    EXPECT_FALSE(wait.MoveNext());
}

TEST_F(TimedWaitTest, SecondsAreRoundedToWholeMilliseconds) {
    // 1234.4 ms goes down to 1234, and about 1.5 ms goes up to 2 where plain truncation would give
    // 1.
    EXPECT_EQ(WaitForTime(1.2344f, time).WaitTime(), Runtime::TimeSpan::FromMilliseconds(1234));
    EXPECT_EQ(WaitForTime(0.0015f, time).WaitTime(), Runtime::TimeSpan::FromMilliseconds(2));
    EXPECT_EQ(Timeout::FromSeconds(2.0f, time)->WaitTime(), Runtime::TimeSpan::FromSeconds(2));
    EXPECT_EQ(Timeout::AfterSeconds(0.25f, time)->WaitTime(), Runtime::TimeSpan::FromMilliseconds(250));
}

TEST_F(TimedWaitTest, ProviderIsRequired) {
    EXPECT_THROW(WaitForTime(1.0f, nullptr), Runtime::ArgumentNullException);
    EXPECT_THROW(Timeout::FromSeconds(1.0f, nullptr), Runtime::ArgumentNullException);
    EXPECT_THROW(TickerCoroutine(nullptr), Runtime::ArgumentNullException);
}

TEST_F(TimedWaitTest, TickerStaysOnItsGridAndCatchesUpAfterAPause) {
    // With no interval given the ticker beats once per second, counted from its construction.
    auto ticker = std::make_shared<TickerCoroutine>(time);
    EXPECT_TRUE(ticker->MoveNext());
    time->AdvanceSeconds(1.0);
    EXPECT_FALSE(ticker->MoveNext());  // the first tick
    EXPECT_TRUE(ticker->MoveNext());

    time->AdvanceSeconds(3.5);  // 3.5 s after the last tick
    // The clock is at 4.5 and the last beat was at 1, so the beats at 2, 3 and 4 are due. Each
    // false answer uses up one of them, and the fourth step waits for the beat at 5.
    EXPECT_EQ(Advance(*ticker, 4), (std::vector<bool>{false, false, false, true}));
    // The ticker hands out itself, not a new wait, so one object can be yielded again and again
    // and keeps its place on the grid.
    EXPECT_EQ(ticker->WaitOneTick(), ticker);
    EXPECT_THROW(ticker->Reset(), Runtime::NotImplementedException);
}

TEST_F(TimedWaitTest, TickerPausesARunnerUntilTheNextTick) {
    auto ticker = std::make_shared<TickerCoroutine>(time, Runtime::TimeSpan::FromMilliseconds(500));
    int beats = 0;
    // Ticker and counter are parameters so that the coroutine frame holds them. The loop has no
    // end, and the routine is still suspended when the runner goes out of scope.
    auto flow = [](std::shared_ptr<TickerCoroutine> ticker, int& beats) -> Engine::Routine {
        for (;;) {
            co_yield ticker->WaitOneTick();
            ++beats;
        }
    };
    CoroutineRunner runner({std::make_shared<Engine::Routine>(flow(ticker, beats))});
    runner.Tick();
    time->AdvanceSeconds(0.4);
    runner.Tick();
    EXPECT_EQ(beats, 0);
    time->AdvanceSeconds(0.1);
    runner.Tick();
    // At 0.5 seconds the beat lets the routine go on. It counts once, yields the ticker again and
    // pauses, because the next beat is not due until 1.0.
    EXPECT_EQ(beats, 1);
}

TEST(WaitUntil, FinishesOnTheFirstStepTheConditionHolds) {
    int calls = 0;
    // The condition runs once per step, so the third call is the one that returns true.
    WaitUntil wait([&calls] { return ++calls == 3; });
    EXPECT_EQ(Advance(wait, 3), (std::vector<bool>{true, true, false}));
    EXPECT_THROW(WaitUntil(nullptr), Runtime::ArgumentNullException);
}

TEST_F(EventWaitTest, FinishesOnItsEventAfterTheStartAndKeepsIt) {
    WaitForEvent<Ping> wait(bus);
    // The handler is attached by the first MoveNext, so this event with value 1 must not show up
    // as the kept message.
    bus->Trigger(Ping{{}, 1});  // before the start: not heard
    EXPECT_TRUE(wait.MoveNext());
    bus->Trigger(Other{});
    EXPECT_FALSE(wait.IsDone());
    bus->Trigger(Ping{{}, 7});
    // The wait is done as soon as Trigger returns, without another step, and has already left the
    // bus.
    EXPECT_TRUE(wait.IsDone());
    ASSERT_TRUE(wait.Message().has_value());
    EXPECT_EQ(wait.Message()->value, 7);
    EXPECT_EQ(bus->SubscribedTypeCount(), 0u);
    EXPECT_FALSE(wait.MoveNext());
}

TEST_F(EventWaitTest, StoppedBeforeItsFirstTickItNeverSubscribes) {
    WaitForEvent<Ping> wait(bus);
    // Stopping skips the start, and with it the subscription, so there is nothing to undo.
    wait.Stop();
    EXPECT_EQ(bus->SubscribedTypeCount(), 0u);
    bus->Trigger(Ping{{}, 1});
    EXPECT_FALSE(wait.Message().has_value());
}

TEST_F(EventWaitTest, DroppedWhileListeningItLeavesNoHandler) {
    {
        auto wait = std::make_shared<WaitForEvent<Ping>>(bus);
        wait->MoveNext();
        auto any = std::make_shared<WaitForAnyEvent>(bus);
        any->Add<Pong>();
        any->MoveNext();
        // One entry for Ping from the single wait and one for Pong from the other. The bus does
        // not keep either wait alive, so leaving this scope destroys both.
        EXPECT_EQ(bus->SubscribedTypeCount(), 2u);
    }
    EXPECT_EQ(bus->SubscribedTypeCount(), 0u);
    // A handler left behind would be called here on a destroyed wait.
    bus->Trigger(Ping{});
}

TEST_F(EventWaitTest, AnyEventFinishesOnTheFirstOfItsTypesAndUnsubscribesAll) {
    WaitForAnyEvent wait(bus);
    // Add returns the wait itself, so types can be chained. All of them must be named before the
    // first step, which subscribes them.
    wait.Add<Ping>().Add<Pong>();
    EXPECT_TRUE(wait.MoveNext());
    EXPECT_EQ(bus->SubscribedTypeCount(), 2u);
    bus->Trigger(Pong{{}, "hello"});
    EXPECT_TRUE(wait.IsDone());
    ASSERT_NE(wait.MessageAs<Pong>(), nullptr);
    EXPECT_EQ(wait.MessageAs<Pong>()->text, "hello");
    // The kept message is handed out only under its own type. Asking for another gives null.
    EXPECT_EQ(wait.MessageAs<Ping>(), nullptr);
    EXPECT_EQ(bus->SubscribedTypeCount(), 0u);
}

TEST_F(EventWaitTest, AnyEventIgnoresTypesAddedAfterTheStart) {
    WaitForAnyEvent wait(bus);
    wait.Add<Ping>();
    wait.MoveNext();
    wait.Add<Pong>();
    bus->Trigger(Pong{});
    EXPECT_FALSE(wait.IsDone());
    bus->Trigger(Ping{});
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(bus->SubscribedTypeCount(), 0u);
}

TEST_F(EventWaitTest, ServiceIsRequired) {
    EXPECT_THROW(WaitForEvent<Ping>(nullptr), Runtime::ArgumentNullException);
    EXPECT_THROW(WaitForAnyEvent(nullptr), Runtime::ArgumentNullException);
}

TEST_F(EngineWaitTest, UntilDestroyedFinishesOnTheStepAfterTheDestroy) {
    Engine::GameObject& object = Engine::GameObject::Create("target");
    WaitUntilDestroyed wait{Engine::Ref<Engine::Object>(&object)};
    EXPECT_TRUE(wait.MoveNext());
    Engine::Object::Destroy(object);
    // No frame is stepped in between: the wait notices the destroyed target at its next MoveNext.
    EXPECT_FALSE(wait.MoveNext());
}

TEST_F(EngineWaitTest, ButtonClickCountsOnlyAfterTheStartAndTheListenerGoesAtTheStop) {
    Engine::UI::Button& button = Engine::GameObject::Create("button").AddComponent<Engine::UI::Button>();
    WaitForButtonClick wait(&button);
    button.onClick.Invoke();  // before the start
    EXPECT_EQ(button.onClick.GetListenerCount(), 0);
    EXPECT_TRUE(wait.MoveNext());
    EXPECT_EQ(button.onClick.GetListenerCount(), 1);
    EXPECT_TRUE(wait.MoveNext());
    // The click ends the wait from within Invoke, so the listener is removed while the button is
    // still notifying.
    button.onClick.Invoke();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(button.onClick.GetListenerCount(), 0);

    WaitForButtonClick stoppedEarly(&button);
    stoppedEarly.Stop();
    EXPECT_EQ(button.onClick.GetListenerCount(), 0);
    EXPECT_THROW(WaitForButtonClick(nullptr), Runtime::ArgumentNullException);
}

TEST_F(EngineWaitTest, ZeroTargetDurationFinishesWithoutTouchingTheAnimation) {
    Engine::Animation& animation = Engine::GameObject::Create("animated").AddComponent<Engine::Animation>();
    auto clip = std::make_shared<Engine::AnimationClip>("pop");
    clip->SetLength(1.0f);
    bool finished = false;
    // A target of 0 leaves nothing to play, yet the finish callback must still run, or a caller
    // relying on it would hang.
    PlayAnimation play(&animation, 0.0f, clip, [&finished] { finished = true; });
    EXPECT_FALSE(play.MoveNext());
    EXPECT_TRUE(finished);
    EXPECT_EQ(animation.clip, nullptr);
    EXPECT_EQ(animation.GetClipCount(), 0);
}

TEST_F(EngineWaitTest, AnimationIsStretchedToTheTargetAndTheWaitEndsWhenItStops) {
    Engine::Animation& animation = Engine::GameObject::Create("animated").AddComponent<Engine::Animation>();
    // With automatic play off, only the wait can start the animation.
    animation.playAutomatically = false;
    auto clip = std::make_shared<Engine::AnimationClip>("pop");
    clip->SetCurve("", Engine::AnimatedProperty::LocalScaleX, Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    PlayAnimation play(&animation, 2.0f, clip);

    EXPECT_TRUE(play.MoveNext());
    EXPECT_EQ(animation.clip, clip);
    EXPECT_TRUE(animation.isPlaying());
    // The curve runs from 0 to 1 second, so the clip lasts 1 second. Stretched to a target of 2
    // seconds, it plays at 1 / 2 = 0.5 speed.
    EXPECT_FLOAT_EQ(animation.GetState("pop")->speed, 0.5f);

    Engine::StepFrames(75, 0.02f);  // 1.5 s of game time: still playing
    EXPECT_TRUE(play.MoveNext());
    // 30 more frames bring the total to 105 * 0.02 = 2.1 seconds, just past the 2-second target.
    Engine::StepFrames(30, 0.02f);
    EXPECT_FALSE(play.MoveNext());
}

TEST_F(EngineWaitTest, StoppingAPlayingAnimationWaitStopsTheAnimation) {
    Engine::Animation& animation = Engine::GameObject::Create("animated").AddComponent<Engine::Animation>();
    auto clip = std::make_shared<Engine::AnimationClip>("pop");
    clip->SetLength(1.0f);
    // Without a target the clip's own length of 1 second is used.
    PlayAnimation play(&animation, clip);
    EXPECT_FLOAT_EQ(play.TargetDuration(), 1.0f);
    play.MoveNext();
    EXPECT_TRUE(animation.isPlaying());
    play.Stop();
    EXPECT_FALSE(animation.isPlaying());
}

// A flow written as straight code: play an animation, then wait for a button or for
// 5 seconds, whichever comes first.
TEST_F(EngineWaitTest, AnimationThenButtonOrTimeout) {
    auto time = std::make_shared<FakeTimeProvider>();
    Engine::Animation& animation = Engine::GameObject::Create("animated").AddComponent<Engine::Animation>();
    animation.playAutomatically = false;
    auto clip = std::make_shared<Engine::AnimationClip>("intro");
    clip->SetCurve("", Engine::AnimatedProperty::LocalScaleX, Engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    Engine::UI::Button& button = Engine::GameObject::Create("ok").AddComponent<Engine::UI::Button>();
    std::vector<std::string> log;

    auto flow = [](Engine::Animation& animation, Engine::AnimationClipPtr clip, Engine::UI::Button& button,
                   std::shared_ptr<FakeTimeProvider> time, std::vector<std::string>& log) -> Engine::Routine {
        co_yield std::make_shared<PlayAnimation>(&animation, clip);
        log.push_back("played");
        // Both waits are built only when the routine gets here, after the animation, so the
        // animation's length does not use up any of the 5 seconds.
        auto choice = OrCoroutineExtensions::Or(std::make_shared<WaitForButtonClick>(&button),
                                                Timeout::FromSeconds(5.0f, time));
        co_yield choice;
        // The combined wait is kept in a local so that it can be asked afterwards which of the two
        // ended it. The cast succeeds only for the timeout.
        log.push_back(std::dynamic_pointer_cast<Timeout>(choice->FinishedCoroutine()) ? "timeout" : "clicked");
    };
    CoroutineRunner runner({std::make_shared<Engine::Routine>(flow(animation, clip, button, time, log))});

    // The clip lasts 0.5 seconds and 40 frames cover 0.8, so the loop normally leaves early
    // through the log check. The bound keeps a stuck animation from looping forever.
    for (int frame = 0; frame < 40 && log.empty(); ++frame) {
        Engine::StepFrames(1, 0.02f);
        time->AdvanceSeconds(0.02);
        runner.Tick();
    }
    ASSERT_THAT(log, ElementsAre("played"));
    runner.Tick();
    // The click counts only once the button wait has started. The clock is no longer advanced, so
    // the timeout cannot win.
    button.onClick.Invoke();
    runner.Tick();
    EXPECT_THAT(log, ElementsAre("played", "clicked"));
    EXPECT_TRUE(runner.IsDone());
    EXPECT_EQ(button.onClick.GetListenerCount(), 0);
}

}  // namespace CoroutinesTest
