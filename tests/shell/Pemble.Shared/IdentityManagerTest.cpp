/*
 * Drives an IdentityManager against a fake identity module and checks its login state, log lines,
 * crash attributes and user actions. Creating the manager hands its callbacks to the fake; a test
 * fires one from a short-lived thread, and stepping the engine then lets the queued work run on
 * the main thread. The order matters: effects of a callback are expected only after a frame has
 * been stepped. Log lines are captured with the thread that wrote them, so tests can compare exact
 * text while the fixture checks the thread and that no session key is printed.
 */
#include <gtest/gtest.h>

#include <Engine/Clipboard.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/MainThreadQueue.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Pemble/Shared/RUVO/Identity/IdentityManager.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

using namespace Vesk::Pemble::Shared;
using Vesk::RUVO::Identity::Data::IdentityConnectionData;
using Vesk::RUVO::Identity::Data::IdentityConnectionState;
using Vesk::RUVO::Identity::Data::IdentityResult;
using Handler = Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::Identity::API::DispatcherPtr;
using Vesk::RUVO::Identity::API::HandlerPtr;

namespace {

// Ten frames make about one second, the re-login delay. The tests stay a frame or more away from
// that boundary instead of landing on it, as sums of 0.1f are not exact.
constexpr float Dt = 0.1f;
constexpr const char* SessionKey = "s3cr3t-session-key";

// An identity module whose callbacks the test fires, from a thread of its own when asked.
class FakeIdentity final : public Vesk::RUVO::Identity::API::IIdentity {
public:
    // Follows the same flag as IsNativeInstanceAvailable, so the two can't disagree when a test
    // takes the native instance away.
    std::intptr_t NativeInstancePtr() const override { return nativeAvailable ? 0x1000 : 0; }
    bool IsNativeInstanceAvailable() const override { return nativeAvailable; }
    void Dispose() override {}

    void AutomaticConnect() override { ++automaticConnects; }
    IdentityConnectionData GetConnectionData() override { return connection; }

    // Keeps the callbacks for the test to fire and ignores the dispatcher, so a callback runs on
    // whichever thread calls it and the move to the main thread is left to the manager. The
    // returned handle differs per subscription (101, 102, 103), which lets the Dispose tests tell
    // them apart.
    std::int64_t SubscribeToConnect(Vesk::RUVO::Identity::Data::IdentitySuccessCallback successCallback,
                                    Vesk::RUVO::Identity::Data::IdentityFailureCallback failureCallback,
                                    HandlerPtr& handler, DispatcherPtr) override {
        onConnected = std::move(successCallback);
        onFailed = std::move(failureCallback);
        // The fake keeps its own reference to the handler it gives out, so a test can still ask
        // IsDisposed after the manager has let go of it.
        handler = connectHandler;
        return 101;
    }
    void UnsubscribeToConnect(std::int64_t handle) override { unsubscribed.push_back(handle); }

    std::int64_t SubscribeToConnectionStateChange(
        Vesk::RUVO::Identity::Data::IdentityConnectionStateChangeCallback callback, HandlerPtr& handler,
        DispatcherPtr) override {
        onStateChanged = std::move(callback);
        handler = stateHandler;
        return 103;
    }
    void UnsubscribeToConnectionStateChange(std::int64_t handle) override { unsubscribed.push_back(handle); }

    std::int64_t SubscribeToUserLoggedOut(Vesk::RUVO::Identity::Data::IdentityUserLoggedOutCallback callback,
                                          HandlerPtr& handler, DispatcherPtr) override {
        onLoggedOut = std::move(callback);
        handler = logoutHandler;
        return 102;
    }
    void UnsubscribeToConnectionUserLoggedOut(std::int64_t handle) override { unsubscribed.push_back(handle); }

    // The log and getter tests spell these values out: 4242 is the core user id and 7 the sign-in
    // source. A change here must be matched in their expected strings.
    IdentityConnectionData connection{4242, {}, IdentityConnectionState::RUVO_IDENTITY_CONNECTED, {}, 7, 1, SessionKey};
    bool nativeAvailable = true;
    int automaticConnects = 0;
    // One list for the three kinds of subscription, so it also records the order in which they are
    // released.
    std::vector<std::int64_t> unsubscribed;
    std::shared_ptr<Handler> connectHandler = std::make_shared<Handler>(11);
    std::shared_ptr<Handler> logoutHandler = std::make_shared<Handler>(12);
    std::shared_ptr<Handler> stateHandler = std::make_shared<Handler>(13);
    std::function<void()> onConnected;
    std::function<void(IdentityResult)> onFailed;
    std::function<void(IdentityConnectionState)> onStateChanged;
    std::function<void(std::int64_t)> onLoggedOut;
};

class RecordingCrashReporter final : public ICrashReporterService {
public:
    void LogBreadcrumb(const std::string&) override {}
    std::int32_t GetUnsyncedCrashReportsCounts() override { return 0; }
    void SendMessage(const std::string&) override {}
    void Sync(std::function<void(bool)>) override {}
    void SetCrashCriteria(Vesk::CrashAnalytics::CrashCriteria) override {}
    // Appends without merging equal names, so a repeated report would show as a second entry.
    void SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) override {
        attributes.emplace_back(name, value);
    }
    std::vector<std::pair<std::string, std::string>> attributes;
};

class IdentityManagerTest : public ::testing::Test {
protected:
    // The engine and StaticBehaviour are process-wide, so they are reset before each test as well
    // as after it. Capture starts before Create, so a line logged during creation would appear in
    // the first TakeLines and fail the tests that expect an exact list.
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
        Engine::Debug::logMessageReceivedThreaded.Add(capture_);
        manager = IdentityManager::Create(identity, Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance(),
                                          nullptr, crashReporter);
        // These actions capture the fixture, so the manager must not call them once the fixture is
        // gone; TearDown releases its reference for that reason.
        manager->SetLoginSuccessAction([this] { ++loginSuccesses; });
        manager->SetLoginErrorAction([this] { ++loginErrors; });
        manager->SetLogoutAction([this] { ++logouts; });
    }

    void TearDown() override {
        Engine::Debug::logMessageReceivedThreaded.Remove(capture_);
        // The session key is a secret: no line of any test may show it, whether a test
        // took the line to check it or not.
        for (const std::vector<Line>* logged : {&taken_, &lines_}) {
            for (const Line& line : *logged) {
                EXPECT_EQ(line.text.find(SessionKey), std::string::npos) << line.text;
            }
        }
        manager.reset();
        Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
        Engine::Reset();
    }

    // Runs a callback as the SDK delivers it: on a thread of its own.
    static void OnSdkThread(const std::function<void()>& callback) {
        std::thread sdk(callback);
        sdk.join();
    }

    // One frame is enough to run the queued callback. It also advances time by 0.1 s, which counts
    // towards a pending re-login.
    void ConnectOnSdkThread() {
        OnSdkThread(identity->onConnected);
        Engine::StepFrames(1, Dt);
    }

    void DisconnectOnSdkThread() {
        OnSdkThread([this] { identity->onStateChanged(IdentityConnectionState::RUVO_IDENTITY_DISCONNECTED); });
        Engine::StepFrames(1, Dt);
    }

    // The lines logged since the last call, after checking each was logged on the main thread.
    std::vector<std::string> TakeLines() {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const Line& line : lines_) {
            EXPECT_EQ(line.thread, mainThread_) << "logged off the main thread: " << line.text;
            texts.push_back(line.text);
        }
        taken_.insert(taken_.end(), lines_.begin(), lines_.end());
        lines_.clear();
        return texts;
    }

    // Shared with the manager but also held by the fixture, so its counters can be read after the
    // manager has been released.
    std::shared_ptr<FakeIdentity> identity = std::make_shared<FakeIdentity>();
    std::shared_ptr<RecordingCrashReporter> crashReporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<IdentityManager> manager;
    int loginSuccesses = 0;
    int loginErrors = 0;
    int logouts = 0;

private:
    struct Line {
        std::string text;
        std::thread::id thread;
    };
    std::mutex mutex_;
    std::vector<Line> lines_;
    std::vector<Line> taken_;
    // Taken when the fixture is built, on the thread that runs the test and steps the frames.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    // A member, so that SetUp and TearDown hand the same handler to Add and Remove. It may run on
    // any thread that logs, hence the lock and the recorded thread id.
    const Engine::Debug::MessageHandler capture_ = [this](const std::string& condition, const std::string&,
                                                          Engine::LogType) {
        const std::lock_guard lock(mutex_);
        lines_.push_back({condition, std::this_thread::get_id()});
    };
};

TEST_F(IdentityManagerTest, FirstConnectStoresTheConnectionOnTheMainThread) {
    OnSdkThread(identity->onConnected);
    // Nothing is touched on the SDK's thread.
    EXPECT_FALSE(manager->IsPlayerLoggedIn());
    EXPECT_TRUE(TakeLines().empty());

    Engine::StepFrames(1, Dt);

    EXPECT_TRUE(manager->IsPlayerLoggedIn());
    EXPECT_EQ(manager->GetCoreUserId(), 4242);
    EXPECT_EQ(manager->GetSignInSource(), std::int64_t{7});
    EXPECT_EQ(manager->GetSessionKey(), std::optional<std::string>(SessionKey));
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Player connected: Coreuserid: 4242 SignInSource: 7"});
    EXPECT_EQ(crashReporter->attributes, (std::vector<std::pair<std::string, std::string>>{{"coreUserId", "4242"}}));
    EXPECT_EQ(loginSuccesses, 1);
}

// A connect while already logged in updates the stored key but does not call the success action or
// report the crash attribute again, so both counts stay at 1.
TEST_F(IdentityManagerTest, SecondConnectLogsTwiceAndRefreshesTheSessionKey) {
    ConnectOnSdkThread();
    TakeLines();
    identity->connection.SessionKey = "s3cr3t-session-key-2";

    ConnectOnSdkThread();

    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Player connected twice: Coreuserid: 4242 SignInSource: 7"});
    EXPECT_EQ(manager->GetSessionKey(), std::optional<std::string>("s3cr3t-session-key-2"));
    EXPECT_EQ(loginSuccesses, 1);
    EXPECT_EQ(crashReporter->attributes.size(), 1u);
}

TEST_F(IdentityManagerTest, LostSessionLogsInAgainOnceOneSecondLater) {
    ConnectOnSdkThread();
    TakeLines();

    // Two losses in a row give one pair of lines: while a re-login is pending, the second loss is
    // ignored and starts no second wait.
    DisconnectOnSdkThread();
    DisconnectOnSdkThread();
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"SESSION_EXPIRED_DETECTED OnConnectionStateChange "
                                                     "RUVO_IDENTITY_DISCONNECTED",
                                                     "IdentityManager::DelayedLogin"}));

    // The two disconnect helpers already stepped a frame each, so 2 + 7 frames make 0.9 s. The
    // next three bring it to 1.2 s, past the delay, and the connect has been asked for once.
    Engine::StepFrames(7, Dt);  // 0.9 s after the loss
    EXPECT_EQ(identity->automaticConnects, 0);
    Engine::StepFrames(3, Dt);
    EXPECT_EQ(identity->automaticConnects, 1);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"IdentityManager::LoginPlayer"});
    // Two more seconds without an answer from the module bring no further attempt: one loss leads
    // to one try.
    Engine::StepFrames(20, Dt);
    EXPECT_EQ(identity->automaticConnects, 1);

    // The re-login succeeds with a new session; the next loss is retried again.
    identity->connection.SessionKey = "s3cr3t-session-key-3";
    // A successful connect has to clear the pending state, or the loss below would be ignored like
    // the repeated one above.
    ConnectOnSdkThread();
    EXPECT_EQ(manager->GetSessionKey(), std::optional<std::string>("s3cr3t-session-key-3"));
    DisconnectOnSdkThread();
    Engine::StepFrames(11, Dt);
    EXPECT_EQ(identity->automaticConnects, 2);
}

// The re-login routine refers to the manager: a manager disposed and released within the
// second must not be reached by it (under AddressSanitizer a use after free).
TEST_F(IdentityManagerTest, DisposeStopsAPendingReLogin) {
    ConnectOnSdkThread();
    DisconnectOnSdkThread();
    // With the frame from the disconnect this is 0.4 s, so the re-login is still waiting when the
    // manager is disposed.
    Engine::StepFrames(3, Dt);
    manager->Dispose();
    manager.reset();
    Engine::StepFrames(20, Dt);
    EXPECT_EQ(identity->automaticConnects, 0);
}

TEST_F(IdentityManagerTest, DisconnectBeforeTheFirstLoginIsIgnored) {
    // No login means no session to lose, so nothing is logged and no connect is tried even after
    // two seconds.
    DisconnectOnSdkThread();
    Engine::StepFrames(20, Dt);
    EXPECT_EQ(identity->automaticConnects, 0);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(IdentityManagerTest, FailedLoginWarnsWithTheResultName) {
    OnSdkThread([this] { identity->onFailed(IdentityResult::RUVO_IDENTITY_RESULT_CONNECTIVITY_ERROR); });
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"Error login user: RUVO_IDENTITY_RESULT_CONNECTIVITY_ERROR"});
    EXPECT_EQ(loginErrors, 1);
    EXPECT_FALSE(manager->IsPlayerLoggedIn());
}

TEST_F(IdentityManagerTest, LogoutCallsTheActionAndKeepsTheLogin) {
    ConnectOnSdkThread();
    OnSdkThread([this] { identity->onLoggedOut(4242); });
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(logouts, 1);
    // Being told of a logout runs the action but leaves the stored connection in place, so the id
    // can still be read.
    EXPECT_TRUE(manager->IsPlayerLoggedIn());
    EXPECT_EQ(manager->GetCoreUserId(), 4242);
}

TEST_F(IdentityManagerTest, LoginPlayerStartsTheAutomaticConnect) {
    manager->LoginPlayer();
    EXPECT_EQ(identity->automaticConnects, 1);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"IdentityManager::LoginPlayer"});
}

TEST_F(IdentityManagerTest, LogRuntimeIdentityLogsAndCopiesTheCoreUserId) {
    ConnectOnSdkThread();
    TakeLines();
    manager->LogRuntimeIdentity();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"CUID: 4242 SIGNINSOURCE: 7"});
    EXPECT_EQ(Engine::Clipboard::systemCopyBuffer(), "4242");
}

TEST_F(IdentityManagerTest, DisposeUnsubscribesWhileTheNativeInstanceExists) {
    manager->Dispose();
    // The order is part of the check: connect, logout, then connection state.
    EXPECT_EQ(identity->unsubscribed, (std::vector<std::int64_t>{101, 102, 103}));
    EXPECT_TRUE(identity->connectHandler->IsDisposed());
    EXPECT_TRUE(identity->logoutHandler->IsDisposed());
    EXPECT_TRUE(identity->stateHandler->IsDisposed());
}

TEST_F(IdentityManagerTest, DisposeWithoutTheNativeInstanceStillDisposesTheHandlers) {
    // Switched off after the manager has subscribed, so Dispose must ask for availability at that
    // moment. Unsubscribing is skipped, while the handlers are still disposed.
    identity->nativeAvailable = false;
    manager->Dispose();
    EXPECT_TRUE(identity->unsubscribed.empty());
    EXPECT_TRUE(identity->connectHandler->IsDisposed());
    EXPECT_TRUE(identity->logoutHandler->IsDisposed());
    EXPECT_TRUE(identity->stateHandler->IsDisposed());
}

TEST_F(IdentityManagerTest, CallbackQueuedForAManagerThatIsGoneIsDropped) {
    OnSdkThread(identity->onConnected);
    // The callback is already queued when the last reference goes, so the queued work must neither
    // keep using the manager nor log anything.
    manager.reset();
    Engine::StepFrames(1, Dt);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(IdentityManagerTest, LogRuntimeIdentityIsAConsoleCommandAndButton) {
    const auto& type = Vesk::VeskConsole::ConsoleTypes::Of<IdentityManager>();
    // An ASSERT, because the next lines index the first entry and must not run on an empty list.
    ASSERT_EQ(type.DeclaredMethods().size(), 1u);
    EXPECT_EQ(type.DeclaredMethods()[0]->name, "LogRuntimeIdentity");
    EXPECT_EQ(type.DeclaredMethods()[0]->attributes.size(), 2u);
}

}  // namespace
