/*
 * Checks that a handler component starts the terms-of-use flow at most once, using the views bound
 * in the root container, and that without views it logs one line and skips the flow. The fixture
 * binds a counting fake before each test, and the parameterised tests swap that container for one
 * that binds a null pointer or nothing. Frames are stepped by hand, so work that the handler puts
 * off to a later frame still happens inside the test. The last test stands apart: it calls the SDK
 * mocks directly and pins what they return, clear or throw.
 */
#include <gtest/gtest.h>

#include <Di/Container.hpp>
#include <Di/ContextRoot.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Pemble/Shared/RUVO/Mocks/TermsOfUseMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TrackingMock.hpp"
#include "Pemble/Shared/RUVO/RuvoPopupHandler.hpp"
#include "Vesk/RUVO/Identity/API/IdentityMock.hpp"

using Vesk::Pemble::Shared::RUVO::RuvoPopupHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews;

namespace {

constexpr float Dt = 0.1f;

// Counts the flows and notes which arguments came with the latest one, so the tests can check the
// handler's call without a native library.
class CountingTermsOfUseViews final : public ITermsOfUseViews {
public:
    std::intptr_t NativeInstancePtr() const override { return 1; }
    bool IsNativeInstanceAvailable() const override { return true; }
    void Dispose() override {}
    std::int64_t TriggerFlow(Vesk::RUVO::TermsOfUseViews::Data::TermsOfUseViewsTriggerFlowCallback callback,
                             std::shared_ptr<NativeAllocationsHandler>& handler,
                             std::shared_ptr<Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher> dispatcher) override {
        ++flows;
        hadCallback = static_cast<bool>(callback);
        hadDispatcher = dispatcher != nullptr;
        // The caller gets its allocations handler through this reference parameter, so the fake
        // replaces whatever was passed in with a fresh object.
        handler = std::make_shared<NativeAllocationsHandler>(5);
        return 77;
    }
    int flows = 0;
    bool hadCallback = false;
    // Starts as true, the opposite of what the test expects, so the check for a missing dispatcher
    // can pass only after TriggerFlow has run.
    bool hadDispatcher = true;
};

class TestRoot final : public Di::ContextRoot {};

class RuvoPopupHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Di::ContextRoot::ResetForTests();
        auto container = std::make_shared<Di::Container>(0);
        container->Bind<ITermsOfUseViews>().FromInstance(views);
        root.AddContainer(container);
    }
    void TearDown() override {
        // The containers are disposed of before the shared context and engine state is reset, so
        // whatever runs on disposal still finds that state in place.
        root.DisposeContainers();
        Di::ContextRoot::ResetForTests();
        Engine::Reset();
    }

    // The container binds this same instance, and the fixture keeps its own pointer to read the
    // counters after the handler has used the views.
    std::shared_ptr<CountingTermsOfUseViews> views = std::make_shared<CountingTermsOfUseViews>();
    TestRoot root;
};

TEST_F(RuvoPopupHandlerTest, ShowStartsTheFlowOnceFromTheRootContainer) {
    Engine::GameObject& object = Engine::GameObject::Create("TermsOfUse");
    object.SetActive(false);
    RuvoPopupHandler& handler = object.AddComponent<RuvoPopupHandler>();
    // Two frames pass before Show is called, which proves that adding the component does not start
    // the flow by itself.
    Engine::StepFrames(2, Dt);
    EXPECT_EQ(views->flows, 0);

    handler.Show();
    handler.Show();
    Engine::StepFrames(2, Dt);
    // Sets up a third Show on an object that has been switched off again; together the three calls
    // must still make one flow.
    object.SetActive(false);
    handler.Show();
    Engine::StepFrames(2, Dt);

    EXPECT_EQ(views->flows, 1);
    EXPECT_TRUE(views->hadCallback);
    EXPECT_FALSE(views->hadDispatcher);
}

struct SkipCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the list.
    const char* name;
    bool bound;  // the root binds the views as none (switched off), or nothing (no SDK)
    const char* line;
};

// Inherits the fixture so that the counting views exist here too: their counter staying at 0 shows
// that no flow reached them.
class RuvoPopupHandlerSkipTest : public RuvoPopupHandlerTest, public ::testing::WithParamInterface<SkipCase> {};

// Without views the handler skips the flow with one information line that says why, and
// nothing throws: the terms of use switched off (the root binds none), or the SDK's
// start-up failed (the root binds nothing).
TEST_P(RuvoPopupHandlerSkipTest, WithoutViewsTheHandlerLogsWhyItSkipsTheFlow) {
    auto container = std::make_shared<Di::Container>(0);
    if (GetParam().bound) {
        // A typed null pointer is a binding that yields no views, which the handler must tell
        // apart from having no binding at all.
        container->Bind<ITermsOfUseViews>().FromInstance(std::shared_ptr<ITermsOfUseViews>());
    }
    // SetUp has already added a container with working views, so it has to go before the one
    // without them is added.
    root.DisposeContainers();
    root.AddContainer(container);
    std::vector<std::pair<Engine::LogType, std::string>> lines;
    // Kept in a named variable because Remove needs the same handler again. It writes to a local
    // vector, so it must be taken off before that vector is destroyed.
    const Engine::Debug::MessageHandler record = [&lines](const std::string& text, const std::string&,
                                                          const Engine::LogType type) { lines.emplace_back(type, text); };
    Engine::Debug::logMessageReceived.Add(record);
    Engine::GameObject& object = Engine::GameObject::Create("TermsOfUse");
    object.SetActive(false);
    object.AddComponent<RuvoPopupHandler>().Show();
    Engine::StepFrames(2, Dt);
    Engine::Debug::logMessageReceived.Remove(record);
    EXPECT_EQ(views->flows, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, Engine::LogType::Log);
    EXPECT_EQ(lines[0].second, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuvoPopupHandlerSkipTest,
    ::testing::Values(
        SkipCase{"SwitchedOff", true, "RuvoPopupHandler: the terms of use are switched off; the handler skips the flow."},
        SkipCase{"NoSdk", false, "RuvoPopupHandler: the service SDK did not start; the handler skips the flow."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdkMocksTest, AnswerWithoutNativeInstances) {
    Vesk::RUVO::Identity::API::IdentityMock identity;
    Vesk::Pemble::Shared::TrackingMock tracking;
    Vesk::Pemble::Shared::TermsOfUseMock termsOfUse;
    EXPECT_EQ(identity.NativeInstancePtr(), 0);
    EXPECT_FALSE(identity.IsNativeInstanceAvailable());
    EXPECT_FALSE(tracking.IsNativeInstanceAvailable());
    EXPECT_FALSE(termsOfUse.IsNativeInstanceAvailable());

    auto handler = std::make_shared<NativeAllocationsHandler>(3);
    bool called = false;
    // The mock answers with 0, clears the handler passed in and does not run the callback during
    // the call.
    EXPECT_EQ(termsOfUse.TriggerFlow([&called] { called = true; }, handler, nullptr), 0);
    EXPECT_EQ(handler, nullptr);
    EXPECT_FALSE(called);

    // The call above left the pointer null, so a new handler is needed to show that this call
    // clears it as well.
    handler = std::make_shared<NativeAllocationsHandler>(3);
    EXPECT_EQ(identity.SubscribeToConnect([] {}, [](auto) {}, handler, nullptr), 0);
    EXPECT_EQ(handler, nullptr);
    // This call and the next only have to return quietly, while the three after them must throw.
    identity.AutomaticConnect();
    tracking.TrackEvent("{}");
    EXPECT_THROW(identity.GetConnectionData(), Runtime::NotImplementedException);
    EXPECT_THROW(identity.SubscribeToUserLoggedOut([](std::int64_t) {}, handler, nullptr),
                 Runtime::NotImplementedException);
    EXPECT_THROW(tracking.SubscribeEvent(1, {}, handler, nullptr), Runtime::NotImplementedException);
}

}  // namespace
