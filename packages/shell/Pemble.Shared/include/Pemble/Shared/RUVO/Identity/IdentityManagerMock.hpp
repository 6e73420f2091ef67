#pragma once
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"

namespace Vesk::Pemble::Shared {

// Stands in for the identity manager in runs without the SDK: never logged in, core user
// id 0, an empty session key; stores the actions and never calls them.
class IdentityManagerMock final : public IIdentityManager {
public:
    const Action& LoginErrorAction() const override { return loginErrorAction; }
    void SetLoginErrorAction(Action action) override { loginErrorAction = std::move(action); }
    const Action& LoginSuccessAction() const override { return loginSuccessAction; }
    void SetLoginSuccessAction(Action action) override { loginSuccessAction = std::move(action); }
    const Action& LogoutAction() const override { return logoutAction; }
    void SetLogoutAction(Action action) override { logoutAction = std::move(action); }

    std::int64_t GetCoreUserId() const override { return 0; }
    std::int64_t GetSignInSource() const override { return 0; }
    bool IsPlayerLoggedIn() const override { return false; }
    void LogRuntimeIdentity() override {}
    std::optional<std::string> GetSessionKey() const override { return std::string(); }
    void LoginPlayer() override {}
    void Dispose() override {}

private:
    Action loginErrorAction;
    Action loginSuccessAction;
    Action logoutAction;
};

}  // namespace Vesk::Pemble::Shared
