// The game's automatic login over the real binding and the identity stand-in: the identity
// manager subscribes three times, connects, receives the success on the library's thread,
// reads the connection data from inside that callback, and logs in again a second after a
// dropped connection.
#include <gtest/gtest.h>
#include "ruvo_identity.h"

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Identity/API/Identity.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Pemble/Shared/RUVO/CrashReporter/ICrashReporterService.hpp"
#include "Pemble/Shared/RUVO/Identity/IdentityManager.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"

namespace {

using namespace Vesk::RUVO::Identity;
using Vesk::Pemble::Shared::ICrashReporterService;
using Vesk::Pemble::Shared::IdentityManager;

// Seconds per frame: five frames make 0.5 s, and seven more bring the total to 1.2 s.
constexpr float Dt = 0.1f;

// Keeps the mirrored attributes in call order, duplicates included, and ignores the rest. Sync
// never calls its callback, so code under test must not wait for one here.
class RecordingCrashReporter final : public ICrashReporterService {
public:
    void LogBreadcrumb(const std::string&) override {}
    std::int32_t GetUnsyncedCrashReportsCounts() override { return 0; }
    void SendMessage(const std::string&) override {}
    void Sync(std::function<void(bool)>) override {}
    void SetCrashCriteria(Vesk::CrashAnalytics::CrashCriteria) override {}
    void SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) override {
        attributes.emplace_back(name, value);
    }
    std::vector<std::pair<std::string, std::string>> attributes;
};

class IdentityRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine loop and the static behaviour are process-wide, so both are reset before and
        // after each test to keep queued work and timers from leaking across.
        Engine::Reset();
        Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
        const Data::IdentityConfig config(true, 200, false, false);
        identity = std::make_shared<API::Identity>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, 1, std::string("1.0.0"), &config);
        manager = IdentityManager::Create(identity, Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance(), nullptr,
                                          crashReporter);
        // The action notes the thread it runs on, which lets the test prove that the success was
        // moved off the library's thread.
        manager->SetLoginSuccessAction([this] {
            ++loginSuccesses;
            loginThread = std::this_thread::get_id();
        });
    }
    void TearDown() override {
        // The manager goes first, while the module it subscribed to still exists. After the second
        // test this is a repeated Dispose on both objects, so each must tolerate being disposed
        // twice.
        manager->Dispose();
        manager.reset();
        identity->Dispose();
        Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
        Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
        Engine::Reset();
    }

    const IdentityModule* Native() const { return reinterpret_cast<const IdentityModule*>(identity->NativeInstancePtr()); }
    // The tests rely on the library's pending answers having been delivered by the time this
    // returns; what the manager then does with them still needs an engine frame.
    void Drain() const { library.Get<void (*)(const IdentityModule*)>("ruvo_identity_standin_drain")(Native()); }
    int Connects() const {
        return library.Get<int32_t (*)(const IdentityModule*)>("ruvo_identity_standin_connect_count")(Native());
    }

    // Declared before the module and the manager, so it is destroyed after them and the native
    // code stays loaded while they are released.
    TestSupport::StandinLibrary library{"libruvo-identity"};
    TestSupport::SafeLogCapture log;
    std::shared_ptr<API::Identity> identity;
    std::shared_ptr<RecordingCrashReporter> crashReporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<IdentityManager> manager;
    int loginSuccesses = 0;
    std::thread::id loginThread;
};

TEST_F(IdentityRoadTest, TheAutomaticLoginSetsTheCoreUserIdOnTheMainThreadAndReconnectsASecondAfterADrop) {
    manager->LoginPlayer();
    Drain();
    // The success came on the library's thread; nothing of the manager ran there.
    EXPECT_FALSE(manager->IsPlayerLoggedIn());
    // One frame is enough for the success handed over from the library's thread to run on this
    // one.
    Engine::StepFrames(1, Dt);

    ASSERT_TRUE(manager->IsPlayerLoggedIn());
    EXPECT_EQ(loginSuccesses, 1);
    EXPECT_EQ(loginThread, std::this_thread::get_id());
    const std::int64_t coreUserId = manager->GetCoreUserId();
    EXPECT_GT(coreUserId, 0);
    // The whole list is compared, so a second report of the id or any other attribute would fail
    // the test as well.
    EXPECT_EQ(crashReporter->attributes,
              (std::vector<std::pair<std::string, std::string>>{{"coreUserId", std::to_string(coreUserId)}}));
    // Copied now because the reconnect replaces the manager's key; both the old and the new one
    // are needed below.
    const std::optional<std::string> firstKey = manager->GetSessionKey();
    ASSERT_TRUE(firstKey.has_value());
    EXPECT_EQ(Connects(), 1);

    library.Get<void (*)(const IdentityModule*)>("ruvo_identity_standin_drop_connection")(Native());
    Drain();
    Engine::StepFrames(5, Dt);  // half a second: no new login yet
    Drain();
    EXPECT_EQ(Connects(), 1);
    // Twelve frames in all leave a margin over one second, so rounding in the summed 0.1f steps
    // cannot decide the result.
    Engine::StepFrames(7, Dt);  // past one second
    Drain();
    // The drain completed the second connect on the library's thread; this frame lets the manager
    // take in its data.
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(Connects(), 2);
    // A reconnect keeps the account but brings a new session key, and it does not run the login
    // action a second time.
    EXPECT_EQ(manager->GetCoreUserId(), coreUserId);
    EXPECT_NE(manager->GetSessionKey(), firstKey);
    EXPECT_EQ(loginSuccesses, 1);

    // Neither the first key nor the current one may appear in any captured log line.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(*firstKey), std::string::npos) << line;
        EXPECT_EQ(line.find(*manager->GetSessionKey()), std::string::npos) << line;
    }
}

TEST_F(IdentityRoadTest, DisposingAfterTheModuleIsGoneUnsubscribesNothingAndStillDisposesTheHandlers) {
    // Disposing the module first reverses the normal order, so the manager's own Dispose meets a
    // module with no native instance and must not throw.
    identity->Dispose();
    EXPECT_NO_THROW(manager->Dispose());
}

}  // namespace
