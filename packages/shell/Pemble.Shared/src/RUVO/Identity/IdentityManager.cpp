/*
 * Logs the player in through the identity SDK and reacts to its answers. Create builds the manager
 * and then subscribes; the SDK callbacks copy what they need and pass it to the main thread, where
 * the On methods update the state and call the owner's actions. The first success counts as the
 * login. A disconnect after it starts one delayed login on the hub, and the next success allows
 * another. Dispose cancels a pending login and ends the subscriptions, while the destructor only
 * cancels the login.
 */
#include "Pemble/Shared/RUVO/Identity/IdentityManager.hpp"

#include <Di/Container.hpp>
#include <Engine/Clipboard.hpp>
#include <Engine/Debug.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/MainThreadQueue.hpp>

#include <optional>
#include <utility>

#include "Pemble/Shared/Services/ConsoleCommands/IConsoleCommandService.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::Pemble::Shared {

namespace {

using Data = ::Vesk::RUVO::Identity::Data::IdentityConnectionData;

// Runs work on the manager on the main thread: at once when called there, else queued
// for the main thread's next drain. A manager gone by then is left alone.
void OnMainThread(const std::weak_ptr<IdentityManager>& manager, std::function<void(IdentityManager&)> work) {
    Runtime::MainThreadQueue& queue = Runtime::MainThreadQueue::Instance();
    if (queue.IsMainThread()) {
        // The locked pointer keeps the manager alive until the work returns, even if a handler
        // called by it drops the last other owner.
        if (const std::shared_ptr<IdentityManager> self = manager.lock()) {
            work(*self);
        }
        return;
    }
    // The queue holds only a weak pointer, so waiting work does not prolong the manager's life.
    queue.Post([manager, work = std::move(work)] {
        if (const std::shared_ptr<IdentityManager> self = manager.lock()) {
            work(*self);
        }
    });
}

// The session key is left out of this text, which goes to the log.
std::string ConnectedText(std::int64_t coreUserId, std::int32_t signInSource) {
    return "Coreuserid: " + std::to_string(coreUserId) + " SignInSource: " + std::to_string(signInSource);
}

}  // namespace

// The console service is the one optional dependency: it is looked up with TryResolve, and the
// constructor accepts null for it.
std::shared_ptr<IdentityManager> IdentityManager::Create(Di::Container& container) {
    return Create(container.Resolve<Identity>(), container.Resolve<Hub>(), container.TryResolve<ConsoleService>(),
                  container.Resolve<ICrashReporterService>());
}

std::shared_ptr<IdentityManager> IdentityManager::Create(std::shared_ptr<Identity> identity, std::shared_ptr<Hub> hub,
                                                         std::shared_ptr<ConsoleService> consoleService,
                                                         std::shared_ptr<ICrashReporterService> crashReporter) {
    auto manager = std::make_shared<IdentityManager>(ConstructionKey{}, std::move(identity), std::move(hub),
                                                     std::move(consoleService), std::move(crashReporter));
    // The callbacks hold the manager weakly, so the subscriptions are made once it is owned.
    manager->Subscribe();
    return manager;
}

IdentityManager::IdentityManager(ConstructionKey, std::shared_ptr<Identity> identity, std::shared_ptr<Hub> hub,
                                 std::shared_ptr<ConsoleService> consoleService,
                                 std::shared_ptr<ICrashReporterService> crashReporter)
    : identity(std::move(identity)),
      staticBehaviour(std::move(hub)),
      consoleService(std::move(consoleService)),
      crashReporter(std::move(crashReporter)) {
    // The parameters named like members are already moved from, so these checks go through this.
    // The hub's parameter has another name, so its member needs no prefix.
    if (!this->identity) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "identity");
    }
    if (!staticBehaviour) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "staticBehaviour");
    }
    if (!this->crashReporter) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "crashReporter");
    }
}

// The connection data is read inside the SDK's success callback, where the SDK guarantees
// it describes the connection just made; only the copy crosses to the main thread.
void IdentityManager::Subscribe() {
    const std::weak_ptr<IdentityManager> self = weak_from_this();
    // Held weakly, because a strong pointer in a callback that the module keeps would make the
    // module keep itself alive.
    const std::weak_ptr<Identity> module = identity;

    // Dispose needs the handles returned by these three calls, and treats only values above 0 as
    // live subscriptions.
    loginCallbackHandle = identity->SubscribeToConnect(
        [self, module] {
            const std::shared_ptr<Identity> sdk = module.lock();
            if (!sdk) {
                return;
            }
            // The module is marked disposed before it frees its library, which lets an answer
            // already on its way finish: that answer has no connection to report any more.
            std::optional<Data> data;
            try {
                data = sdk->GetConnectionData();
            } catch (const Runtime::ObjectDisposedException&) {
                return;
            }
            // Passes the data by value, as the SDK's answer may have changed by the time the main
            // thread gets to it.
            OnMainThread(self, [data = *data](IdentityManager& manager) { manager.OnConnected(data); });
        },
        [self](IdentityResult error) {
            OnMainThread(self, [error](IdentityManager& manager) { manager.OnLoginFailed(error); });
        },
        loginAllocationsHandler);

    logoutCallbackHandle = identity->SubscribeToUserLoggedOut(
        [self](std::int64_t userId) {
            OnMainThread(self, [userId](IdentityManager& manager) { manager.OnLoggedOut(userId); });
        },
        logoutAllocationHandler);

    connectionStateChangeCallbackHandle = identity->SubscribeToConnectionStateChange(
        [self](ConnectionState state) {
            OnMainThread(self, [state](IdentityManager& manager) { manager.OnConnectionStateChanged(state); });
        },
        subscribeToConnectionChangeAllocationHandler);
}

void IdentityManager::LoginPlayer() {
    Engine::Debug::Log("IdentityManager::LoginPlayer");
    // The outcome arrives later through the subscriptions, in OnConnected or OnLoginFailed.
    identity->AutomaticConnect();
}

void IdentityManager::LogRuntimeIdentity() {
    Engine::Debug::Log("CUID: " + std::to_string(coreUserId) + " SIGNINSOURCE: " + std::to_string(signInSource));
    // Only the user id goes to the clipboard, without the sign-in source.
    Engine::Clipboard::SetSystemCopyBuffer(std::to_string(coreUserId));
}

// Every success stores the new connection's data, so a login after a lost session never
// keeps the old session key. Only the first success counts as the login.
void IdentityManager::OnConnected(const ConnectionData& data) {
    // Read before StoreConnectionData overwrites it; the comparison below needs the old value.
    const std::int64_t previousCoreUserId = coreUserId;
    StoreConnectionData(data);

    if (logginSuccess) {
        // Allows the next disconnect to start a delayed login again.
        sessionExpired = false;
        Engine::Debug::Log("Player connected twice: " + ConnectedText(coreUserId, signInSource));
        // A reconnect of user 7 as user 7 sends nothing, while a change from 7 to 9 updates the
        // crash report attribute. The success action is not called again in either case.
        if (coreUserId != previousCoreUserId) {
            crashReporter->SetMirrorCrashReportAttribute(CoreUserIdAttribute, std::to_string(coreUserId));
        }
        return;
    }

    Engine::Debug::Log("Player connected: " + ConnectedText(coreUserId, signInSource));
    crashReporter->SetMirrorCrashReportAttribute(CoreUserIdAttribute, std::to_string(coreUserId));
    // Set before the action runs, so the handler finds the login complete, with the connection
    // data already stored.
    logginSuccess = true;
    if (loginSuccessAction) {
        loginSuccessAction();
    }
}

void IdentityManager::StoreConnectionData(const ConnectionData& data) {
    coreUserId = data.CoreUserId;
    signInSource = data.SignInSource;
    sessionKey = data.SessionKey;
}

void IdentityManager::OnLoginFailed(IdentityResult error) {
    Engine::Debug::LogWarning("Error login user: " + Runtime::EnumName(error));
    // sessionExpired is left as it is, so when a delayed login fails, a further disconnect does
    // not start another one.
    if (loginErrorAction) {
        loginErrorAction();
    }
}

void IdentityManager::OnLoggedOut(std::int64_t) {
    if (logoutAction) {
        logoutAction();
    }
}

// A drop after a login is a lost session: log in again once, a second later.
void IdentityManager::OnConnectionStateChanged(ConnectionState state) {
    // Ignores other states, drops before the first login, and repeats: two disconnects in a row
    // start a single login.
    if (state != ConnectionState::RUVO_IDENTITY_DISCONNECTED || !logginSuccess || sessionExpired) {
        return;
    }
    Engine::Debug::Log("SESSION_EXPIRED_DETECTED OnConnectionStateChange " + Runtime::EnumName(state));
    // Set before the coroutine starts, so a disconnect reported from then on is taken as part of
    // the same lost session.
    sessionExpired = true;
    delayedLogin_ = staticBehaviour->StartCoroutine(DelayedLogin(DelayedLoginSeconds));
}

// The routine uses this without owning the manager, so it must be stopped before the manager is
// destroyed.
Engine::Routine IdentityManager::DelayedLogin(float seconds) {
    Engine::Debug::Log("IdentityManager::DelayedLogin");
    // Needs a scheduler that accepts engine waits; CoroutineRunner::Tick throws on such a yield.
    co_yield Engine::WaitForSeconds{seconds};
    // Cleared before the login, since the wait is over and StopDelayedLogin has nothing left to
    // cancel.
    delayedLogin_ = {};
    LoginPlayer();
}

void IdentityManager::StopDelayedLogin() {
    // An empty handle means no login is pending, so the destructor's call after Dispose does
    // nothing.
    if (delayedLogin_) {
        staticBehaviour->StopCoroutine(delayedLogin_);
        delayedLogin_ = {};
    }
}

IdentityManager::~IdentityManager() {
    // Needed even without a Dispose call: the pending routine would otherwise resume on a
    // destroyed manager.
    StopDelayedLogin();
}

void IdentityManager::Dispose() {
    StopDelayedLogin();
    // Unsubscribing needs the native instance. Without it these calls are skipped, but the
    // handlers below are still disposed.
    if (identity->IsNativeInstanceAvailable()) {
        if (loginCallbackHandle > 0) {
            identity->UnsubscribeToConnect(loginCallbackHandle);
        }
        if (logoutCallbackHandle > 0) {
            identity->UnsubscribeToConnectionUserLoggedOut(logoutCallbackHandle);
        }
        if (connectionStateChangeCallbackHandle > 0) {
            identity->UnsubscribeToConnectionStateChange(connectionStateChangeCallbackHandle);
        }
    }
    // Disposed only after the unsubscribe calls, because the subscriptions were made with these
    // handlers. Empty ones are skipped.
    for (const HandlerPtr& handler :
         {loginAllocationsHandler, logoutAllocationHandler, subscribeToConnectionChangeAllocationHandler}) {
        if (handler) {
            handler->Dispose();
        }
    }
}

void IdentityManager::DescribeConsole(::Vesk::VeskConsole::TypeBuilder<IdentityManager>& type) {
    // Offers LogRuntimeIdentity in the console both as a command and as a button, with the same
    // description for both.
    type.Method("LogRuntimeIdentity", &IdentityManager::LogRuntimeIdentity)
        .With(::Vesk::VeskConsole::CMDCommand(CommandDescription))
        .With(::Vesk::VeskConsole::CMDButton(CommandDescription, 155, std::string("Debug"), false));
}

}  // namespace Vesk::Pemble::Shared
