#pragma once
// Keeps the player's login state over the SDK's identity module. It subscribes to the
// module's connect, log-out and connection-state events when made, remembers the data of
// the current connection, sets the core user id as a crash-report attribute, and logs the
// player in again one second after a lost session (once per loss).
//
// The SDK calls back on a thread of its own; every callback is handed to the main thread
// before it touches the manager's state, the log, the crash reporter or the routines.
// The session key is never logged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Routine.hpp"
#include "Pemble/Shared/RUVO/CrashReporter/ICrashReporterService.hpp"
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Vesk/RUVO/Identity/API/IIdentity.hpp"
#include "Vesk/StaticBehaviourUtil/IStaticBehaviour.hpp"

namespace Di {
class Container;
}

namespace Pemble::Shared {
class IConsoleCommandService;
}

namespace Vesk::VeskConsole {
template <typename T>
class TypeBuilder;
}

namespace Vesk::Pemble::Shared {

class IdentityManager final : public IIdentityManager, public std::enable_shared_from_this<IdentityManager> {
    struct ConstructionKey {};

public:
    static constexpr const char* CommandDescription = "Log runtime identity (copy CUID)";
    static constexpr float DelayedLoginSeconds = 1.0f;
    static constexpr const char* CoreUserIdAttribute = "coreUserId";

    using Identity = ::Vesk::RUVO::Identity::API::IIdentity;
    using Hub = ::Vesk::StaticBehaviourUtil::IStaticBehaviour;
    using ConsoleService = ::Pemble::Shared::IConsoleCommandService;

    // Resolves IIdentity, IStaticBehaviour, IConsoleCommandService (optional: it is not
    // used) and ICrashReporterService.
    static std::shared_ptr<IdentityManager> Create(Di::Container& container);
    // Makes the manager and subscribes to the identity module.
    static std::shared_ptr<IdentityManager> Create(std::shared_ptr<Identity> identity, std::shared_ptr<Hub> hub,
                                                   std::shared_ptr<ConsoleService> consoleService,
                                                   std::shared_ptr<ICrashReporterService> crashReporter);

    IdentityManager(ConstructionKey, std::shared_ptr<Identity> identity, std::shared_ptr<Hub> hub,
                    std::shared_ptr<ConsoleService> consoleService,
                    std::shared_ptr<ICrashReporterService> crashReporter);

    const Action& LoginErrorAction() const override { return loginErrorAction; }
    void SetLoginErrorAction(Action action) override { loginErrorAction = std::move(action); }
    const Action& LoginSuccessAction() const override { return loginSuccessAction; }
    void SetLoginSuccessAction(Action action) override { loginSuccessAction = std::move(action); }
    const Action& LogoutAction() const override { return logoutAction; }
    void SetLogoutAction(Action action) override { logoutAction = std::move(action); }

    std::int64_t GetCoreUserId() const override { return coreUserId; }
    std::int64_t GetSignInSource() const override { return signInSource; }
    bool IsPlayerLoggedIn() const override { return logginSuccess; }
    void LogRuntimeIdentity() override;
    std::optional<std::string> GetSessionKey() const override { return sessionKey; }
    void LoginPlayer() override;
    // Stops a pending re-login, cancels the subscriptions while the module's native
    // instance exists, then disposes the three request handlers in any case.
    void Dispose() override;
    // A re-login still pending is stopped: its routine refers to this manager.
    ~IdentityManager() override;

    // Declares LogRuntimeIdentity to the debug console as a command and a button.
    static void DescribeConsole(::Vesk::VeskConsole::TypeBuilder<IdentityManager>& type);

private:
    using ConnectionData = ::Vesk::RUVO::Identity::Data::IdentityConnectionData;
    using IdentityResult = ::Vesk::RUVO::Identity::Data::IdentityResult;
    using ConnectionState = ::Vesk::RUVO::Identity::Data::IdentityConnectionState;
    using HandlerPtr = ::Vesk::RUVO::Identity::API::HandlerPtr;

    void Subscribe();
    void OnConnected(const ConnectionData& data);
    void OnLoginFailed(IdentityResult error);
    void OnLoggedOut(std::int64_t userId);
    void OnConnectionStateChanged(ConnectionState state);
    void StoreConnectionData(const ConnectionData& data);
    Engine::Routine DelayedLogin(float seconds);
    void StopDelayedLogin();

    std::shared_ptr<Identity> identity;
    std::shared_ptr<Hub> staticBehaviour;
    std::shared_ptr<ConsoleService> consoleService;
    std::shared_ptr<ICrashReporterService> crashReporter;

    std::int64_t loginCallbackHandle = 0;
    std::int64_t logoutCallbackHandle = 0;
    std::int64_t connectionStateChangeCallbackHandle = 0;
    HandlerPtr loginAllocationsHandler;
    HandlerPtr logoutAllocationHandler;
    HandlerPtr subscribeToConnectionChangeAllocationHandler;

    std::int64_t coreUserId = 0;
    std::int32_t signInSource = 0;
    std::optional<std::string> sessionKey;
    bool logginSuccess = false;
    bool sessionExpired = false;
    Engine::Coroutine delayedLogin_;

    Action loginErrorAction;
    Action loginSuccessAction;
    Action logoutAction;
};

}  // namespace Vesk::Pemble::Shared
