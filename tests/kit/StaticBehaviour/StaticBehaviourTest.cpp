/*
 * Tests a hub component that relays engine callbacks to registered listeners and runs coroutines,
 * with or without a wrapper that reports how they ended. The hub and the engine are process-wide
 * state, so the fixture resets both around a test. Most tests obtain the hub, register listeners
 * or start a routine, then call StepFrames, which drives the updates and resumes the routines.
 * Timing is checked through frame counts or through the number of MoveNext calls on a wrapper
 * stepped by hand.
 */
#include <gtest/gtest.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Vesk/StaticBehaviourUtil/CoroutineExtensions.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"

using namespace Vesk::StaticBehaviourUtil;

namespace {

constexpr float Dt = 1.0f / 60.0f;

// Gives listeners a member function and a stable address to bind to, so that an equal listener can
// be built again later to remove the first.
struct Counter {
    int calls = 0;
    void Tick() { ++calls; }
};

class StaticBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        StaticBehaviour::ResetForTests();
    }
    // Undoes the setup in reverse: the hub is reset while the engine is still as the test left it.
    void TearDown() override {
        StaticBehaviour::ResetForTests();
        Engine::Reset();
    }

};

// A routine whose steps are recorded in `log` with the frame they ran in.
Engine::Routine Nested(std::vector<std::string>& log) {
    log.push_back("nested " + std::to_string(Engine::FrameCount()));
    co_yield nullptr;
    log.push_back("nested " + std::to_string(Engine::FrameCount()));
    co_yield nullptr;
    log.push_back("nested end " + std::to_string(Engine::FrameCount()));
}

Engine::Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer " + std::to_string(Engine::FrameCount()));
    // Yielding a routine runs it to its end before this one continues. The log is held by
    // reference in both, so it must outlive them.
    co_yield Nested(log);
    log.push_back("outer resumed " + std::to_string(Engine::FrameCount()));
}

Engine::Routine FailsOnThirdStep(int& steps) {
    ++steps;
    co_yield nullptr;
    ++steps;
    co_yield nullptr;
    ++steps;
    // Two yields come before this, so the exception leaves the third MoveNext, with steps at 3.
    throw std::runtime_error("third");
}

Engine::Routine EndsAtOnce() { co_return; }

}  // namespace

TEST_F(StaticBehaviourTest, GetInstanceCreatesOnePersistentStaticObject) {
    const auto first = StaticBehaviour::GetInstance();
    const auto second = StaticBehaviour::GetInstance();
    EXPECT_EQ(first, second);
    Engine::GameObject* object = Engine::GameObject::Find("StaticObject");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isPersistent());
    EXPECT_NE(object->GetComponent<StaticBehaviour>(), nullptr);
}

TEST_F(StaticBehaviourTest, RelaysEngineCallbacks) {
    const auto hub = StaticBehaviour::GetInstance();
    std::vector<std::string> calls;
    hub->AddUpdateSignal([&] { calls.push_back("update"); });
    hub->AddLateUpdateSignal([&] { calls.push_back("late"); });
    hub->AddApplicationFocusSignal([&](bool f) { calls.push_back(f ? "focus" : "blur"); });
    hub->AddApplicationPauseSignal([&](bool p) { calls.push_back(p ? "pause" : "resume"); });
    hub->AddApplicationQuitSignal([&] { calls.push_back("quit"); });
    // Counted apart from the log: a fixed update recorded there could come before "update" and
    // shift the first two entries checked below.
    int fixed = 0;
    hub->AddFixedUpdateSignal([&] { ++fixed; });

    Engine::StepFrames(1, Dt);
    Engine::Application::NotifyFocusChanged(false);
    Engine::Application::NotifyPauseChanged(true);
    Engine::Application::Quit();
    // A frame after quitting: "quit" must still be the last entry, so no update may be recorded
    // behind it.
    Engine::StepFrames(1, Dt);

    EXPECT_GE(fixed, 1);
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "update");
    EXPECT_EQ(calls[1], "late");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "blur"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "pause"), calls.end());
    EXPECT_EQ(calls.back(), "quit");
}

TEST_F(StaticBehaviourTest, StrongAndWeakRegistrationsAreSeparate) {
    const auto hub = StaticBehaviour::GetInstance();
    auto counter = std::make_shared<Counter>();
    hub->AddUpdateSignal(Listener::Bind<&Counter::Tick>(counter.get()));
    hub->AddWeakUpdateSignal(Runtime::WeakDelegate::Bind<&Counter::Tick>(counter));
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(counter->calls, 2);

    // Removal goes by equality, not identity: this new listener matches the registered one because
    // method and object are the same. The count goes from 2 (strong and weak) to 3 (weak only).
    hub->RemoveUpdateSignal(Listener::Bind<&Counter::Tick>(counter.get()));
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(counter->calls, 3);  // the weak registration stays
}

TEST_F(StaticBehaviourTest, DestroyedHubIsInertAndReplaced) {
    const auto old = StaticBehaviour::GetInstance();
    int calls = 0;
    old->AddUpdateSignal([&] { ++calls; });
    // The listener was added before any frame ran, so a count of 0 after the step shows that
    // destruction silences it before its first update.
    Engine::Object::Destroy(Engine::GameObject::Find("StaticObject"));
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(calls, 0);

    old->AddUpdateSignal([&] { ++calls; });  // does nothing
    EXPECT_FALSE(old->StartCoroutine(EndsAtOnce()));

    const auto fresh = StaticBehaviour::GetInstance();
    EXPECT_NE(fresh, old);
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(calls, 0);  // listeners of the old hub are not carried over
    EXPECT_NE(Engine::GameObject::Find("StaticObject"), nullptr);
}

TEST_F(StaticBehaviourTest, NestedRoutineResumesItsParentOneFrameAfterItEnds) {
    const auto hub = StaticBehaviour::GetInstance();
    std::vector<std::string> log;
    int finished = 0;
    // Taken before the start, because the routine runs up to its first yield inside the start
    // call. Nested then ends at offset 2, its parent resumes at 3, and the callback comes at 4,
    // one step after the parent's end.
    const int start = Engine::FrameCount();
    hub->StartSafeCoroutine(Outer(log), [&](std::exception_ptr error) {
        EXPECT_EQ(error, nullptr);
        ++finished;
        log.push_back("finish " + std::to_string(Engine::FrameCount()));
    });
    Engine::StepFrames(6, Dt);
    const auto at = [&](int offset) { return std::to_string(start + offset); };
    EXPECT_EQ(log, (std::vector<std::string>{"outer " + at(0), "nested " + at(0), "nested " + at(1),
                                             "nested end " + at(2), "outer resumed " + at(3), "finish " + at(4)}));
    EXPECT_EQ(finished, 1);
}

TEST_F(StaticBehaviourTest, SafeRoutineWrapperSteps) {
    struct Case {
        const char* name;
        int stepsUntilFinish;  // MoveNext calls until the wrapper reports its end
        bool fails;
    };
    // A normal end takes one extra step: the first MoveNext runs the routine out and returns true,
    // the second returns false. A throw finishes the wrapper in the same step, hence 3 and not 4.
    const Case cases[] = {{"ends at once", 2, false}, {"fails on third step", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int steps = 0;
        int finishCalls = 0;
        std::exception_ptr seen;
        auto routine = c.fails ? std::make_shared<Engine::Routine>(FailsOnThirdStep(steps))
                               : std::make_shared<Engine::Routine>(EndsAtOnce());
        const auto wrapper = CoroutineExtensions::InternalStart(routine, [&](std::exception_ptr error) {
            ++finishCalls;
            seen = error;
        });
        // Starts at 1 to count the final call, the one that returns false and never enters the
        // loop body.
        int moves = 1;
        while (wrapper->MoveNext()) {
            ++moves;
        }
        EXPECT_EQ(moves, c.stepsUntilFinish);
        // Stepping a finished wrapper again must come before the count check, which then also
        // proves that the callback is not repeated.
        EXPECT_FALSE(wrapper->MoveNext());
        EXPECT_EQ(finishCalls, 1);
        EXPECT_EQ(seen != nullptr, c.fails);
    }
}

// With no callback to receive it, the exception leaves MoveNext itself, after the two yields have
// passed normally.
TEST_F(StaticBehaviourTest, ErrorWithoutOnFinishReachesTheCaller) {
    int steps = 0;
    const auto wrapper = CoroutineExtensions::InternalStart(std::make_shared<Engine::Routine>(FailsOnThirdStep(steps)),
                                                            nullptr);
    EXPECT_TRUE(wrapper->MoveNext());
    EXPECT_TRUE(wrapper->MoveNext());
    EXPECT_THROW(wrapper->MoveNext(), std::runtime_error);
}

TEST_F(StaticBehaviourTest, StartSafeCoroutineWithoutRoutineNamesIt) {
    auto& object = Engine::GameObject::Create("Host");
    auto& component = object.AddComponent<StaticBehaviour>();
    try {
        CoroutineExtensions::StartSafeCoroutine(component, nullptr, nullptr);
        // Reached only if nothing was thrown. Both arguments are null, so the parameter name
        // checked below tells which of them was rejected.
        ADD_FAILURE();
    } catch (const Runtime::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "routine");
    }
}

TEST_F(StaticBehaviourTest, DestroyStopsRoutines) {
    const auto hub = StaticBehaviour::GetInstance();
    int steps = 0;
    // The counter is a parameter, not a capture: the coroutine frame keeps its parameters, while
    // captures would live in the lambda object, a temporary gone after this statement.
    hub->StartCoroutine([](int& s) -> Engine::Routine {
        for (;;) {
            ++s;
            co_yield nullptr;
        }
    }(steps));
    Engine::StepFrames(2, Dt);
    const int before = steps;
    Engine::Object::Destroy(Engine::GameObject::Find("StaticObject"));
    Engine::StepFrames(3, Dt);
    // Allows one last step in the frame that carries out the destruction; a routine still running
    // would have added three.
    EXPECT_LE(steps, before + 1);
}
