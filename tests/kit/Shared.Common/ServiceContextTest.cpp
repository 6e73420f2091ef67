/*
 * Checks how services are registered and found by type, how a context starts them over engine
 * frames and later disposes them, and how free functions reach schedulers, settings and resources
 * through a context. The initialization tests share a fixture whose journal collects entries from
 * services and context events, so the order and frame numbers in it are what gets asserted. A
 * routine begins on the runner and moves on as frames are stepped, which is why state is often
 * checked both before and after stepping. The engine and the global context outlive a single test,
 * so the fixture resets them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "KitLogCapture.hpp"
#include "KitRoutineRunner.hpp"
#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/AppContext/ContextCoroutineExtensions.hpp"
#include "Vesk/Shared/Common/AppContext/ContextEvents.hpp"
#include "Vesk/Shared/Common/AppContext/GameService.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/AppContext/ISettingsProvider.hpp"
#include "Vesk/Shared/Common/Async/AsyncActionScheduler.hpp"
#include "Vesk/Shared/Common/Async/AsyncExtensions.hpp"
#include "Vesk/Shared/Common/EventBus/EventBus.hpp"
#include "Vesk/Shared/Common/Mediator/Mediator.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::AppContextNs;
using ::testing::ElementsAre;

namespace Shop {
class IAudio {
public:
    virtual ~IAudio() = default;
};
class IMusic {
public:
    virtual ~IMusic() = default;
};
// Two unrelated bases let one object be registered under several types. Its IAudio and IMusic
// parts can lie at different addresses, so the tests cast to the interface before comparing
// pointers.
class Speaker final : public IAudio, public IMusic {};
class Ledger {
public:
    int entries = 0;
};
}  // namespace Shop

RUNTIME_TYPE_NAME(Shop::Speaker, "Shop.Speaker");
RUNTIME_TYPE_NAME(Shop::Ledger, "Shop.Ledger");

namespace {

// Gives the message so that exact wording can be compared; exceptions of unrelated types pass
// through to the test.
template <typename Call>
std::string InvalidOperationText(Call call) {
    try {
        call();
    } catch (const Runtime::InvalidOperationException& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(ServiceCollectionTest, AServiceUnderAnInterfaceIsAlsoFoundUnderItsConcreteType) {
    ServiceCollection services;
    const auto speaker = std::make_shared<Shop::Speaker>();
    services.Register(speaker, TypeOf<Shop::IAudio>);
    // The lookup takes a run-time type, so the caller casts the result back to the type it asked
    // for.
    EXPECT_EQ(std::static_pointer_cast<Shop::IAudio>(services.GetService(typeid(Shop::IAudio))).get(),
              static_cast<Shop::IAudio*>(speaker.get()));
    EXPECT_EQ(std::static_pointer_cast<Shop::Speaker>(services.GetService(typeid(Shop::Speaker))), speaker);

    // A second speaker under another interface fails on the concrete type, after its
    // interface registration was made.
    const auto other = std::make_shared<Shop::Speaker>();
    EXPECT_EQ(InvalidOperationText([&] { services.Register(other, TypeOf<Shop::IMusic>); }),
              "Service already registered: Shop.Speaker");
    // Register is not all-or-nothing: a caller that catches its exception must expect the
    // interface entry to remain.
    EXPECT_EQ(std::static_pointer_cast<Shop::IMusic>(services.GetService(typeid(Shop::IMusic))).get(),
              static_cast<Shop::IMusic*>(other.get()));
}

TEST(ServiceCollectionTest, AServiceUnderTwoTypesIsListedOnceAndMayBeRegisteredAgain) {
    ServiceCollection services;
    const auto speaker = std::make_shared<Shop::Speaker>();
    services.Register(speaker, TypeOf<Shop::IAudio>);
    services.Register(speaker, TypeOf<Shop::IMusic>);
    // The concrete type is already taken by this same object, which is accepted. In the test above
    // a different object under that type was an error, so identity decides.
    services.Register(speaker);
    services.Register(std::make_shared<Shop::Ledger>());
    // Four registrations but two distinct objects, listed in the order they were first registered.
    EXPECT_EQ(services.GetAllServices().size(), 2u);
    EXPECT_EQ(services.GetAllServices().front().identity, speaker.get());
}

TEST(ServiceCollectionTest, RefusesANullServiceAndNamesAMissingType) {
    ServiceCollection services;
    EXPECT_THROW(services.Register(std::shared_ptr<Shop::Ledger>()), Runtime::ArgumentNullException);
    EXPECT_EQ(InvalidOperationText([&] { services.GetService(typeid(Shop::Ledger)); }),
              "Cannot find Service of type: Shop.Ledger");
}

TEST(ContextTest, TryGetServiceOfAMissingTypeRaisesLikeGetService) {
    GameContext context;
    // A missing type raises here instead of giving null, so callers cannot use the result as a
    // presence check.
    EXPECT_EQ(InvalidOperationText([&] { context.TryGetService<Shop::Ledger>(); }),
              "Cannot find Service of type: Shop.Ledger");
    context.RegisterService(std::make_shared<Shop::Ledger>());
    EXPECT_NE(context.TryGetService<Shop::Ledger>(), nullptr);
}

TEST(ContextTest, ConstructionNamesTheMissingArgumentInOrder) {
    const auto bus = std::make_shared<EventBusNs::EventBus>();
    const auto mediator = std::make_shared<MediatorNs::Mediator>();
    // The return type is deduced, so both returns must agree; that is why "none" is wrapped in
    // std::string.
    const auto nameOf = [](auto construct) {
        try {
            construct();
        } catch (const Runtime::ArgumentNullException& error) {
            return error.ParamName();
        }
        return std::string("none");
    };
    // All three arguments are null and only services is named, so it is checked ahead of the other
    // two.
    EXPECT_EQ(nameOf([&] { Context(nullptr, nullptr, nullptr); }), "services");
    EXPECT_EQ(nameOf([&] { Context(std::make_shared<ServiceCollection>(), nullptr, mediator); }), "eventBus");
    EXPECT_EQ(nameOf([&] { Context(bus, nullptr); }), "mediator");
}

namespace {

// A game service whose start-up takes a number of frames; one class per Id, so several
// can be registered by their own type.
template <int Id>
class SlowService final : public GameService, public IDisposable {
public:
    // The journal is kept by reference and must outlive the service. The frame count sets how long
    // start-up waits, and failDispose makes disposal throw.
    SlowService(IContext& context, std::vector<std::string>& journal, std::string name, const int frames,
                const bool failDispose = false)
        : GameService(context), journal_(journal), name_(std::move(name)), frames_(frames), failDispose_(failDispose) {}

    // The entry is written before the throw, so a failing disposal still shows in the journal.
    void Dispose() override {
        journal_.push_back("dispose " + name_);
        if (failDispose_) {
            throw std::runtime_error("dispose " + name_);
        }
    }

protected:
    void OnInitializationStarted() override { journal_.push_back(name_ + " started@" + std::to_string(Engine::FrameCount())); }
    // Each yield waits for the next frame: started in frame 0, a count of 3 ends in frame 3. With
    // 0 the loop is skipped and the flow ends on its first step.
    Engine::Routine InitializationFlow() override {
        for (int i = 0; i < frames_; ++i) {
            co_yield nullptr;
        }
    }
    void OnInitializationFinished() override {
        journal_.push_back(name_ + " finished@" + std::to_string(Engine::FrameCount()));
    }

private:
    std::vector<std::string>& journal_;
    std::string name_;
    int frames_;
    bool failDispose_;
};

}  // namespace

class ContextInitializationTest : public ::testing::Test {
protected:
    // The reset comes first so that frames count from 0, which the "@0" entries rely on.
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        runner_ = std::make_shared<KitTest::KitRoutineRunner>();
        context_ = std::make_shared<GameContext>();
        // The cast selects the type the runner is registered as, since this form of the call has
        // no separate interface argument.
        context_->RegisterService(std::static_pointer_cast<ICoroutineRunner>(runner_));
        context_->Subscribe<Events::ContextInitializationStarted>(
            [this](const Events::ContextInitializationStarted&) { journal_.push_back("context started"); });
        context_->Subscribe<Events::ContextInitializationFinished>(
            [this](const Events::ContextInitializationFinished&) {
                journal_.push_back("context finished@" + std::to_string(Engine::FrameCount()));
            });
    }
    // A context left in the global holder would carry over into the next test, so it is cleared
    // before the fixture drops its own pointers.
    void TearDown() override {
        GlobalContext::Set(nullptr);
        context_.reset();
        runner_.reset();
        Engine::Reset();
    }

    // The runner advances the routine to its first wait within this call. With nothing to wait
    // for, the context is therefore initialized on return, still in frame 0.
    void RunInitialization() { runner_->StartCoroutine(std::make_shared<Engine::Routine>(context_->Initialize())); }

    // Declared ahead of the runner and context, so it is destroyed after them; the services and
    // event handlers write into it.
    std::vector<std::string> journal_;
    std::shared_ptr<KitTest::KitRoutineRunner> runner_;
    std::shared_ptr<GameContext> context_;
};

TEST_F(ContextInitializationTest, AContextWithoutServicesToWaitForIsInitializedAtOnce) {
    RunInitialization();
    EXPECT_EQ(context_->State(), ContextState::Initialized);
    EXPECT_THAT(journal_, ElementsAre("context started", "context finished@0"));
    EXPECT_TRUE(IsInitialized(*context_));
}

TEST_F(ContextInitializationTest, ServicesStartSideBySideAndTheContextWaitsForTheSlowest) {
    // The waits of 1 and 3 frames overlap, so the slow service ends in frame 3. Run one after the
    // other they would need 4.
    context_->RegisterService(std::make_shared<SlowService<1>>(*context_, journal_, "quick", 1));
    context_->RegisterService(std::make_shared<SlowService<2>>(*context_, journal_, "slow", 3));
    RunInitialization();
    EXPECT_EQ(context_->State(), ContextState::Initializing);
    Engine::StepFrames(5, KitTest::Dt);
    EXPECT_EQ(context_->State(), ContextState::Initialized);
    // The context's routine started first, so in frame 3 it checks before the slow
    // service ends, and sees it done in frame 4.
    EXPECT_THAT(journal_, ElementsAre("context started", "quick started@0", "slow started@0", "quick finished@1",
                                      "slow finished@3", "context finished@4"));
}

TEST_F(ContextInitializationTest, ASecondRunFailsWithTheState) {
    RunInitialization();
    // Calling Initialize only creates the routine. The state check runs on the first MoveNext, so
    // that is the call wrapped below.
    Engine::Routine again = context_->Initialize();
    EXPECT_EQ(InvalidOperationText([&] { again.MoveNext(); }),
              "Context initialization already started. Current State = Initialized");
}

TEST_F(ContextInitializationTest, WithoutARunnerTheServicesCannotStart) {
    GameContext bare;
    // With no runner registered, the test steps the routine by hand. Nothing advances the routine
    // it yields, so the context stays in Initializing.
    Engine::Routine initialize = bare.Initialize();
    EXPECT_TRUE(initialize.MoveNext());  // yields the service routine
    EXPECT_EQ(bare.State(), ContextState::Initializing);
}

TEST_F(ContextInitializationTest, DisposeOnlyAfterInitializationAndALoggedFailureDoesNotStopTheOthers) {
    const auto log = std::make_shared<KitTest::CapturingLogWriter>();
    context_->RegisterService(std::static_pointer_cast<Logging::ILogWriter>(log));
    // Registered first on purpose: if its exception were not caught, "b" would never be disposed.
    context_->RegisterService(std::make_shared<SlowService<1>>(*context_, journal_, "a", 0, true));
    context_->RegisterService(std::make_shared<SlowService<2>>(*context_, journal_, "b", 0));

    // Disposing before initialization has no effect, and the context can still be started
    // afterwards.
    context_->Dispose();
    EXPECT_EQ(context_->State(), ContextState::NotInitialized);

    RunInitialization();
    // Drops the start-up entries so that only disposals are compared.
    journal_.clear();
    context_->Dispose();
    // The repeated call adds no journal entries, so each service is disposed once.
    context_->Dispose();
    EXPECT_EQ(context_->State(), ContextState::Disposed);
    EXPECT_THAT(journal_, ElementsAre("dispose a", "dispose b"));
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].level, Logging::LoggingLevel::Error);
    // Tag and message are both empty; the attached exception alone tells what failed.
    EXPECT_EQ(log->entries[0].tag, "");
    EXPECT_EQ(log->entries[0].message, "");
    EXPECT_EQ(KitTest::WhatOf(log->entries[0].exception), "dispose a");
}

TEST_F(ContextInitializationTest, GlobalContextSetWithTheHeldContextDisposesItAndHoldsItAgain) {
    try {
        GlobalContext::Get();
        FAIL() << "expected NullReferenceException";
    } catch (const Runtime::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "Global app context is not initialized. Call `GlobalContext.Set()` first.");
    }
    context_->RegisterService(std::make_shared<SlowService<1>>(*context_, journal_, "a", 0));
    RunInitialization();
    GlobalContext::Set(context_);
    // Set disposes the context it held even when given the same one, so TryGet then returns a
    // context that is already Disposed.
    GlobalContext::Set(context_);
    EXPECT_EQ(GlobalContext::TryGet(), context_);
    EXPECT_EQ(context_->State(), ContextState::Disposed);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "dispose a"), 1);
}

TEST_F(ContextInitializationTest, BlockingActionsRunThroughTheContextsScheduler) {
    // Registered under the interface, because the concrete scheduler is not the type callers
    // depend on.
    context_->RegisterService(std::make_shared<AsyncActionScheduling::BlockingActionsScheduler>(),
                              TypeOf<AsyncActionScheduling::IBlockingActionsScheduler>);
    int steps = 0;
    // The count is a parameter, not a capture: the closure is a temporary that dies at the end of
    // this statement, while the coroutine keeps its parameters. The variable it refers to must
    // still outlive the routine.
    const auto action = ScheduleBlockingAction(*context_, [](int& count) -> Engine::Routine {
        ++count;
        co_yield nullptr;
        ++count;
    }(steps));
    EXPECT_TRUE(IsBlockingActionInProgress(*context_));
    Engine::StepFrames(2, KitTest::Dt);
    // One increment comes before the yield and one after it, so 2 means the action ran to its end.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(IsBlockingActionInProgress(*context_));
    EXPECT_TRUE(IsSuccess(*action->StartedAction()));
}

namespace {

class FixedSettings final : public ISettingsProvider {
public:
    // Types other than int give an empty std::any, not an exception. The request for float
    // therefore fails later, when the value is cast.
    std::any GetSettingsOfType(const std::type_info& type) override {
        return type == typeid(int) ? std::any(60) : std::any();
    }
};

class FixedResources final : public IResourceProvider {
public:
    // The suffixes tell the two loading paths apart: "!" for the direct one and "?" for the
    // asynchronous one.
    std::any LoadOfType(const std::type_info&, const std::string& fullPath) override { return std::any(fullPath + "!"); }
    std::shared_ptr<IAsync<std::any>> LoadOfTypeAsync(const std::type_info&, const std::string& fullPath) override {
        // The operation is already finished when returned, so the test reads its Result without
        // stepping frames.
        return Async<>::Finished(std::any(fullPath + "?"));
    }
};

}  // namespace

TEST(ContextExtensionsTest, SettingsAndResourcesThroughTheContextsProviders) {
    GameContext context;
    context.RegisterService(std::make_shared<FixedSettings>(), TypeOf<ISettingsProvider>);
    context.RegisterService(std::make_shared<FixedResources>(), TypeOf<IResourceProvider>);
    EXPECT_EQ(GetSettings<int>(context), 60);
    EXPECT_THROW(GetSettings<float>(context), Runtime::InvalidCastException);
    EXPECT_EQ(LoadResource<std::string>(context, "Levels/1"), "Levels/1!");
    EXPECT_EQ(LoadResourceAsync<std::string>(context, "Levels/2")->Result(), "Levels/2?");
}

TEST(ContextExtensionsTest, AnyProviderByType) {
    GameContext context;
    EXPECT_THROW(GetService<Shop::Ledger>(context), Runtime::InvalidOperationException);
    // Lookup happens on each call, so an earlier failure does not stop a service registered later
    // from being found.
    context.RegisterService(std::make_shared<Shop::Ledger>());
    EXPECT_NE(TryGetService<Shop::Ledger>(context), nullptr);
}
