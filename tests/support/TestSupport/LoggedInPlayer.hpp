/*
 * Stands in for the identity manager with plain stored state: the getters read public fields at
 * call time, so a test's assignment shows up on the next call. Logging in, logging the identity
 * and disposing do nothing, so the player counts as logged in throughout, even after Dispose.
 */
#pragma once
// An identity manager whose player is logged in with fixed facts that a test may change.
// The login callbacks are kept but never called.
#include <cstdint>
#include <optional>
#include <string>

#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"

namespace TestSupport {

class LoggedInPlayer final : public Vesk::Pemble::Shared::IIdentityManager {
public:
    // In each initializer the outer name is the member and the inner one the parameter. By default
    // there is no session key, which callers see as nullopt.
    explicit LoggedInPlayer(const std::int64_t coreUserId = 0, const std::int64_t signInSource = 1,
                            std::optional<std::string> sessionKey = std::nullopt)
        : coreUserId(coreUserId), signInSource(signInSource), sessionKey(std::move(sessionKey)) {}

    // Returns a reference to the stored member, so a later set shows through it.
    const Action& LoginErrorAction() const override { return loginError_; }
    void SetLoginErrorAction(Action action) override { loginError_ = std::move(action); }
    const Action& LoginSuccessAction() const override { return loginSuccess_; }
    void SetLoginSuccessAction(Action action) override { loginSuccess_ = std::move(action); }
    const Action& LogoutAction() const override { return logout_; }
    void SetLogoutAction(Action action) override { logout_ = std::move(action); }
    std::int64_t GetCoreUserId() const override { return coreUserId; }
    std::int64_t GetSignInSource() const override { return signInSource; }
    bool IsPlayerLoggedIn() const override { return true; }
    void LogRuntimeIdentity() override {}
    std::optional<std::string> GetSessionKey() const override { return sessionKey; }
    void LoginPlayer() override {}
    void Dispose() override {}

    // Public and mutable, so a test can change them mid-run.
    std::int64_t coreUserId;
    std::int64_t signInSource;
    std::optional<std::string> sessionKey;

private:
    Action loginError_;
    Action loginSuccess_;
    Action logout_;
};

}  // namespace TestSupport
