/*
 * Checks that one engine object, the proxy, passes engine ticks on to handlers held by separate
 * services, and that it also hosts coroutines. Handlers are added to a service, and stepping
 * frames makes the engine tick the shared proxy, which reaches them with the elapsed seconds. The
 * engine and the proxy are global state, so the first fixture resets both around each test. A
 * second fixture steps physics by hand to check that trigger contacts reach callbacks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Time.hpp>

#include <memory>
#include <vector>

#include "Vesk/Shared/EngineCommon/Implementations/EngineCoroutineRunner.hpp"
#include "Vesk/Shared/EngineCommon/Implementations/EngineProxyService.hpp"
#include "Vesk/Shared/EngineCommon/Utils/BehaviourProxy.hpp"

using namespace Vesk::Shared::EngineCommon;
using Implementations::EngineCoroutineRunner;
using Implementations::EngineProxyService;
using Utils::BehaviourProxy;

namespace {

// A quarter is exact in binary floating point, so the recorded ticks can be compared for equality.
constexpr float Dt = 0.25f;

struct Ticks {
    std::vector<float> seen;
    void OnTick(float seconds) { seen.push_back(seconds); }
};

class UpdateProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        BehaviourProxy::ResetForTests();
    }
    void TearDown() override {
        // The reverse of the order in SetUp: the proxy is let go before the engine state is
        // cleared.
        BehaviourProxy::ResetForTests();
        Engine::Reset();
    }
};

TEST_F(UpdateProxyTest, TheProxyIsOnePersistentObjectRemadeAfterItWasDestroyed) {
    BehaviourProxy& first = BehaviourProxy::I();
    EXPECT_EQ(&first, &BehaviourProxy::I());
    EXPECT_EQ(first.gameObject().name(), "BehaviourProxy");
    Engine::Object::Destroy(first.gameObject());
    // A frame is stepped so that the destruction has taken effect before the proxy is asked for
    // again. The old reference is not used after this.
    Engine::StepFrames(1, Dt);
    EXPECT_NE(&BehaviourProxy::I(), nullptr);
    EXPECT_TRUE(BehaviourProxy::I().IsAlive());
}

TEST_F(UpdateProxyTest, TwoServicesShareOneProxyAndBothForwardEveryTick) {
    EngineProxyService a;
    EngineProxyService b;
    EXPECT_EQ(a.Proxy().Get(), b.Proxy().Get());
    Ticks ta;
    Ticks tb;
    a.AddUpdateTicked(TickHandler::Bind<&Ticks::OnTick>(&ta));
    b.AddLateUpdateTicked(TickHandler::Bind<&Ticks::OnTick>(&tb));
    Engine::StepFrames(2, Dt);
    EXPECT_THAT(ta.seen, ::testing::ElementsAre(Dt, Dt));
    EXPECT_THAT(tb.seen, ::testing::ElementsAre(Dt, Dt));
}

TEST_F(UpdateProxyTest, AHandlerAddedTwiceRunsTwiceAndOneRemovalTakesOneRegistration) {
    EngineProxyService service;
    Ticks ticks;
    const TickHandler handler = TickHandler::Bind<&Ticks::OnTick>(&ticks);
    service.AddUpdateTicked(handler);
    service.AddUpdateTicked(handler);
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(ticks.seen.size(), 2U);
    // One of the two equal registrations goes, so the next frame adds one call to the two already
    // seen and gives 3.
    service.RemoveUpdateTicked(handler);
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(ticks.seen.size(), 3U);
}

TEST_F(UpdateProxyTest, TheFixedTickCarriesThePhysicsStepLength) {
    EngineProxyService service;
    Ticks ticks;
    service.AddFixedUpdateTicked(TickHandler::Bind<&Ticks::OnTick>(&ticks));
    // The frame lasts one physics step so that a fixed tick falls due. The number of ticks is left
    // open and the first one is checked.
    Engine::StepFrames(1, Engine::Time::fixedDeltaTime());
    ASSERT_FALSE(ticks.seen.empty());
    EXPECT_FLOAT_EQ(ticks.seen.front(), Engine::Time::fixedDeltaTime());
}

// The proxy keeps forwarding to a service's events after the service is gone: the
// service drops its handlers, so one whose target went with it is never called
// (AddressSanitizer sees the call otherwise).
TEST_F(UpdateProxyTest, AServiceDestroyedBeforeTheProxyCallsNoneOfItsHandlers) {
    EngineProxyService kept;
    Ticks keptTicks;
    kept.AddUpdateTicked(TickHandler::Bind<&Ticks::OnTick>(&keptTicks));
    {
        EngineProxyService shortLived;
        // Declared after the service, so it is destroyed just before it. No frame runs between the
        // two, and the later frames must reach keptTicks alone.
        Ticks ticks;
        shortLived.AddUpdateTicked(TickHandler::Bind<&Ticks::OnTick>(&ticks));
    }
    Engine::StepFrames(2, Dt);
    EXPECT_EQ(keptTicks.seen.size(), 2U);
}

TEST_F(UpdateProxyTest, AServiceOnADestroyedProxyReceivesNoMoreTicks) {
    EngineProxyService service;
    Ticks ticks;
    service.AddUpdateTicked(TickHandler::Bind<&Ticks::OnTick>(&ticks));
    Engine::Object::Destroy(service.ProxyGameObject());
    Engine::StepFrames(2, Dt);
    EXPECT_FALSE(service.Proxy());
    EXPECT_EQ(service.ProxyGameObject(), nullptr);
    EXPECT_TRUE(ticks.seen.empty());
}

// Runs until it is stopped, adding one each time it is resumed. It holds a reference to the
// caller's counter, so that counter must outlive the routine.
Engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_yield nullptr;
    }
}

TEST_F(UpdateProxyTest, TheRunnerStartsAndStopsRoutinesOnTheProxy) {
    const auto runner = std::make_shared<EngineCoroutineRunner>();
    int frames = 0;
    const Vesk::Shared::Common::CoroutineHandle handle =
        runner->StartCoroutine(std::make_shared<Engine::Routine>(CountFrames(frames)));
    Engine::StepFrames(2, Dt);
    // The count is stored rather than assumed, since a run at the start may add one to the two
    // frames. After Stop it must not move.
    const int counted = frames;
    EXPECT_GE(counted, 2);
    handle.Stop();
    Engine::StepFrames(2, Dt);
    EXPECT_EQ(frames, counted);
}

TEST_F(UpdateProxyTest, StoppingWithAnotherKindOfContextIsAnInvalidCast) {
    const auto runner = std::make_shared<EngineCoroutineRunner>();
    // The any holds an int, which is not a routine context, so the cast fails. An empty any is
    // accepted and does nothing.
    EXPECT_THROW(runner->StopCoroutine(std::any(3)), Runtime::InvalidCastException);
    EXPECT_NO_THROW(runner->StopCoroutine(std::any()));
}

}  // namespace

#include <Engine/Physics.hpp>
#include <Engine/Rigidbody.hpp>
#include <Engine/SphereCollider.hpp>

#include "Vesk/Shared/EngineCommon/Utils/ColliderEventsProxy.hpp"

namespace {

class ColliderEventsProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Physics::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        Engine::Physics::Reset();
        Engine::Reset();
    }
};

TEST_F(ColliderEventsProxyTest, ForwardsTheTriggerContactsOfItsBox) {
    // Without gravity the ball keeps to the x axis. It moves 5 * 0.02 = 0.1 a step, so 100 steps
    // take it from -3 to 7, right through a box 2 wide.
    Engine::Physics::SetGravity(Engine::Vector3(0.0f));
    Engine::GameObject& zone = Engine::GameObject::Create("Zone");
    auto& proxy = zone.AddComponent<Vesk::Shared::EngineCommon::Utils::ColliderEventsProxy>();
    Engine::BoxCollider* const box = proxy.GetCollider();
    ASSERT_NE(box, nullptr);
    box->SetSize(Engine::Vector3(2.0f));
    // As a trigger the box reports contacts without stopping the ball, which therefore leaves
    // again and gives the exit entry.
    box->SetIsTrigger(true);
    std::vector<std::string> journal;
    proxy.OnTriggerEnterCallback = [&journal](Engine::Collider& other) { journal.push_back("enter " + other.gameObject().name()); };
    proxy.OnTriggerExitCallback = [&journal](Engine::Collider& other) { journal.push_back("exit " + other.gameObject().name()); };
    Engine::GameObject& ball = Engine::GameObject::Create("Ball");
    ball.transform().SetPosition(Engine::Vector3(-3.0f, 0.0f, 0.0f));
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<Engine::Rigidbody>().SetVelocity(Engine::Vector3(5.0f, 0.0f, 0.0f));
    for (int i = 0; i < 100; ++i) {
        Engine::Physics::Simulate(0.02f);
    }
    EXPECT_THAT(journal, ::testing::ElementsAre("enter Ball", "exit Ball"));
    EXPECT_EQ(proxy.GetCollider(), box);
}

}  // namespace
