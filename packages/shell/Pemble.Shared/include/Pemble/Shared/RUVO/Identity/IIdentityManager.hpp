#pragma once
// The player's login state for the rest of the application.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vesk::Pemble::Shared {

class IIdentityManager {
public:
    using Action = std::function<void()>;

    virtual ~IIdentityManager() = default;

    // Called when a login fails.
    virtual const Action& LoginErrorAction() const = 0;
    virtual void SetLoginErrorAction(Action action) = 0;
    // Called on the first successful login.
    virtual const Action& LoginSuccessAction() const = 0;
    virtual void SetLoginSuccessAction(Action action) = 0;
    // Called when the SDK reports that the user logged out.
    virtual const Action& LogoutAction() const = 0;
    virtual void SetLogoutAction(Action action) = 0;

    // 0 before the first login.
    virtual std::int64_t GetCoreUserId() const = 0;
    // The 32-bit sign-in source widened; 0 before the first login.
    virtual std::int64_t GetSignInSource() const = 0;
    // True after the first successful login.
    virtual bool IsPlayerLoggedIn() const = 0;
    // Logs the core user id and sign-in source and copies the core user id to the clipboard.
    virtual void LogRuntimeIdentity() = 0;
    // The session key of the current connection; none before the first login. A secret.
    virtual std::optional<std::string> GetSessionKey() const = 0;
    // Starts the automatic login.
    virtual void LoginPlayer() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Vesk::Pemble::Shared
