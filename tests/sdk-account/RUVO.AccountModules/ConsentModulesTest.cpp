/*
 * Tests the privacy, tracking consent and right-to-be-forgotten modules against Standin libraries.
 * Each test creates the Standin first, then the module, makes a request that fills a handler, and
 * calls the native entry with its user data as the library would. The Standin also logs the calls
 * it receives, which shows what a module forwards and in what order. Handlers are registered in
 * shared state, so they are disposed in the tests and the fixture clears the rest.
 */
#include <gtest/gtest.h>
#include "ruvo_att_consent.h"
#include "ruvo_att_consent_views.h"

#include <Vesk/RUVO/AttConsent/API/AttConsent.hpp>
#include <Vesk/RUVO/AttConsentViews/API/AttConsentViews.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/PrivacyAndSecurity/API/PrivacyAndSecurity.hpp>
#include <Vesk/RUVO/RightToBeForgotten/API/RightToBeForgotten.hpp>

#include <string>
#include <vector>

#include "StandinCallbacks.hpp"

namespace {

using namespace Vesk::RUVO;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
namespace Pas = PrivacyAndSecurity;

// ClearAll also runs when an assertion ends a test early, so handlers that were not disposed do
// not leak into the next test.
class ConsentModulesTest : public ::testing::Test {
protected:
    void TearDown() override { ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll(); }
};

using SuccessEntry = void (*)(void*);
using FailureEntry = void (*)(int32_t, void*);

// One request kind of the privacy module: its operation, and the ids its two callbacks get.
struct PrivacyRequest {
    // Becomes the suffix of the test name, so it has to be unique and limited to letters, digits
    // and underscores.
    const char* name;
    // The three operations share one signature, so a pointer to member lets a single test body run
    // them all.
    std::int64_t (Pas::API::PrivacyAndSecurity::*request)(Pas::Data::PermissionRequestSuccessCallback,
                                                            Pas::Data::PermissionRequestFailureCallback, HandlerPtr&,
                                                            Pas::API::DispatcherPtr);
    // The id under which the handler stores the callback. It is separate from the entry's position
    // in the native call, which is 0 for success and 1 for failure in every kind.
    std::int32_t successId;
    std::int32_t failureId;
};

class PrivacyRequestTest : public ConsentModulesTest, public ::testing::WithParamInterface<PrivacyRequest> {};

// Makes two requests of the same kind and checks that each answer reaches only the callback of its
// own request. The same entries are then called with the user data of an unrelated handler and of
// a disposed one, and neither may reach a callback.
TEST_P(PrivacyRequestTest, EachRequestHasItsOwnHandlerWithItsSuccessAndFailureUnderItsIds) {
    const PrivacyRequest& kind = GetParam();
    AccountTest::Standin<PrivacyAndSecurityModule> standin("libruvo-privacy-and-security", "privacy_and_security");
    Pas::API::PrivacyAndSecurity module(nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::string> seen;
    HandlerPtr first;
    HandlerPtr second;
    const std::int64_t a = (module.*kind.request)([&] { seen.push_back("first ok"); },
                                                  [&](Pas::Data::PermissionRequestResult error) {
                                                      seen.push_back("first failed " + std::to_string(static_cast<int>(error)));
                                                  },
                                                  first, nullptr);
    const std::int64_t b = (module.*kind.request)([&] { seen.push_back("second ok"); },
                                                  [&](Pas::Data::PermissionRequestResult) { seen.push_back("second failed"); },
                                                  second, nullptr);
    EXPECT_NE(first->GetCallback(kind.successId), nullptr);
    EXPECT_NE(first->GetCallback(kind.failureId), nullptr);
    // Both entries are fetched once and reused below with different user data, so the user data
    // alone decides which handler is searched.
    const auto success = standin.Callback<SuccessEntry>(module, a, 0);
    const auto failure = standin.Callback<FailureEntry>(module, a, 1);
    ASSERT_NE(success, nullptr);
    ASSERT_NE(failure, nullptr);
    // A failure of the first request reaches only its failure callback, with the reason.
    failure(3, standin.UserData(module, a));
    // The reason 3 arrives as the enum and is turned back into a number for the text, and the
    // success callback stays silent.
    EXPECT_EQ(seen, std::vector<std::string>{"first failed 3"});
    // The second request's success is its own.
    standin.Callback<SuccessEntry>(module, b, 0)(standin.UserData(module, b));
    EXPECT_EQ(seen, (std::vector<std::string>{"first failed 3", "second ok"}));
    // The entries called with the user data of a handler holding only id 0 find nothing.
    HandlerPtr hook;
    // Counts separately from `seen`, so a wrong lookup that hit the hook would show here even
    // though the request callbacks stayed silent.
    int hookCalls = 0;
    const std::int64_t h = module.RegisterShowPermissions([&] { ++hookCalls; }, hook);
    success(standin.UserData(module, h));
    failure(1, standin.UserData(module, h));
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(seen.size(), 2u);
    // Nothing reaches a disposed handler.
    first->Dispose();
    failure(4, standin.UserData(module, a));
    // The size is still two, so the failure with reason 4 was dropped: the entry has to cope with
    // user data whose handler is already disposed.
    EXPECT_EQ(seen.size(), 2u);
    hook->Dispose();
    second->Dispose();
    module.Dispose();
    (void)kind.name;
}

// The ids 1 to 6 do not overlap between the kinds, and 0 belongs to the show-permissions hook. An
// entry that receives another kind's user data therefore finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrivacyRequestTest,
    ::testing::Values(PrivacyRequest{"grant", &Pas::API::PrivacyAndSecurity::GrantMarketingEmailPermission, 1, 2},
                      PrivacyRequest{"revoke", &Pas::API::PrivacyAndSecurity::RevokeMarketingEmailPermission, 3, 4},
                      PrivacyRequest{"fetch", &Pas::API::PrivacyAndSecurity::SubscribeToFetchConsents, 5, 6}),
    [](const ::testing::TestParamInfo<PrivacyRequest>& info) { return std::string(info.param.name); });

TEST_F(ConsentModulesTest, PrivacyQueriesPassTheLibrarysAnswersAndTheShowPermissionsHookIsIdZero) {
    AccountTest::Standin<PrivacyAndSecurityModule> standin("libruvo-privacy-and-security", "privacy_and_security");
    Pas::API::PrivacyAndSecurity module(nullptr, nullptr, nullptr, nullptr, nullptr);
    // The answers are a status of 17 and three bytes, 0, 2 and 1. The 2 matters: IsUserFromUSA has
    // to report true for a nonzero byte other than 1.
    standin.Get<void (*)(const PrivacyAndSecurityModule*, int32_t, uint8_t, uint8_t, uint8_t)>("set_answers")(
        standin.Native(module), 17, 0, 2, 1);
    EXPECT_EQ(static_cast<std::int32_t>(module.GetMarketingEmailStatus()), 17);
    EXPECT_FALSE(module.IsPersonalizedAdsEnabled());
    EXPECT_TRUE(module.IsUserFromUSA());
    EXPECT_TRUE(module.IsUserFromKorea());

    HandlerPtr handler;
    int shown = 0;
    const std::int64_t handle = module.RegisterShowPermissions([&] { ++shown; }, handler);
    EXPECT_NE(handler->GetCallback(0), nullptr);
    standin.Callback<SuccessEntry>(module, handle, 0)(standin.UserData(module, handle));
    EXPECT_EQ(shown, 1);
    module.ShowPermissions();
    module.UnregisterShowPermissions(handle);
    // The log holds one line per call in call order, with the handle where there is one. The first
    // registration gets handle 1, and the module passes that same number back on unregistering.
    EXPECT_EQ(standin.Calls(module), "register_show_permissions 1\nshow_permissions\nunregister_show_permissions 1\n");
    handler->Dispose();
    module.Dispose();
}

// A status of 9 has to pass through as a plain number. An answer that arrives after the handler is
// disposed must be ignored, while a cancel is still forwarded to the library.
TEST_F(ConsentModulesTest, TrackingConsentPassesUnknownStatusesAsNumbersAndDropsLateAnswers) {
    AccountTest::Standin<AttConsentModule> standin("libruvo-att-consent", "att_consent");
    AttConsent::API::AttConsent module(nullptr);
    standin.Get<void (*)(const AttConsentModule*, int32_t)>("set_status")(standin.Native(module), 9);
    EXPECT_EQ(static_cast<std::int32_t>(module.GetTrackingAuthorizationStatus()), 9);
    HandlerPtr handler;
    std::vector<std::int32_t> answers;
    const std::int64_t handle = module.RequestTrackingAuthorization(
        [&](AttConsent::Data::AttConsentTrackingAuthorizationStatus status) { answers.push_back(static_cast<std::int32_t>(status)); },
        handler);
    // FailureEntry is reused here only for its shape, a 32-bit number followed by user data; the
    // number is a status and not a failure.
    const auto entry = standin.Callback<FailureEntry>(module, handle, 0);
    void* const userData = standin.UserData(module, handle);
    entry(7, userData);
    handler->Dispose();
    // The same entry and user data delivered 7 a moment ago, so only the disposal explains why 3
    // does not arrive.
    entry(3, userData);
    EXPECT_EQ(answers, std::vector<std::int32_t>{7});
    module.CancelCallback(handle);
    EXPECT_EQ(standin.Calls(module), "request 1\ncancel 1\n");
    module.Dispose();
}

// Runs two flows side by side, each with its own Standin, so their handles and call logs are
// independent.
TEST_F(ConsentModulesTest, TheConsentViewsAndTheForgettingFlowTellTheirEndToTheirCallback) {
    AccountTest::Standin<AttConsentViewsModule> views("libruvo-att-consent-views", "att_consent_views");
    AccountTest::Standin<RightToBeForgottenModule> forget("libruvo-right-to-be-forgotten", "right_to_be_forgotten");
    AttConsentViews::API::AttConsentViews consentViews(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr);
    RightToBeForgotten::API::RightToBeForgotten forgotten(nullptr, nullptr, nullptr, nullptr, nullptr);
    HandlerPtr viewsHandler;
    HandlerPtr forgetHandler;
    // Empty until the callback runs, so a missing call cannot be mistaken for a status of 0.
    std::optional<std::int32_t> status;
    int ended = 0;
    const std::int64_t v = consentViews.TriggerFlow(
        [&](AttConsentViews::Data::AttConsentTrackingAuthorizationStatus s) { status = static_cast<std::int32_t>(s); },
        viewsHandler);
    const std::int64_t f = forgotten.TriggerFlow([&] { ++ended; }, forgetHandler);
    views.Callback<FailureEntry>(consentViews, v, 0)(2, views.UserData(consentViews, v));
    forget.Callback<SuccessEntry>(forgotten, f, 0)(forget.UserData(forgotten, f));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ended, 1);
    // Only the caller cancels: the module never does so by itself.
    EXPECT_EQ(forget.Calls(forgotten), "trigger 1\n");
    // The first log held only the trigger although the flow had already ended, so the cancel line
    // comes from this call.
    forgotten.CancelCallback(f);
    EXPECT_EQ(forget.Calls(forgotten), "trigger 1\ncancel 1\n");
    viewsHandler->Dispose();
    forgetHandler->Dispose();
    consentViews.Dispose();
    forgotten.Dispose();
}

TEST_F(ConsentModulesTest, ANullBlockThrowsEachModulesText) {
    AccountTest::Standin<AttConsentModule> consent("libruvo-att-consent", "att_consent");
    AccountTest::Standin<PrivacyAndSecurityModule> privacy("libruvo-privacy-and-security", "privacy_and_security");
    AccountTest::Standin<RightToBeForgottenModule> forget("libruvo-right-to-be-forgotten", "right_to_be_forgotten");
    // Runs a constructor and returns the text of its exception. If nothing is thrown, it returns
    // "no exception", so the comparison fails with a readable message.
    const auto textOf = [](const auto& make) {
        try {
            make();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    // Each Standin is armed just before its own module is built, because the setting applies to
    // the next instantiate call of that library.
    consent.FailNextInstantiate();
    EXPECT_EQ(textOf([] { AttConsent::API::AttConsent module(nullptr); }), "Unable to instantiate AttConsent Module.");
    privacy.FailNextInstantiate();
    EXPECT_EQ(textOf([] { Pas::API::PrivacyAndSecurity module(nullptr, nullptr, nullptr, nullptr, nullptr); }),
              "Unable to instantiate PrivacyAndSecurity Module.");
    forget.FailNextInstantiate();
    EXPECT_EQ(textOf([] { RightToBeForgotten::API::RightToBeForgotten module(nullptr, nullptr, nullptr, nullptr, nullptr); }),
              "Unable to instantiate RightToBeForgotten Module.");
}

}  // namespace
