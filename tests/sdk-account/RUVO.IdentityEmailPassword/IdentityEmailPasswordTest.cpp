/*
 * Exercises email and password accounts end to end: linking, signing in, checking and changing the
 * password, and what reaches the disk. Requests made on the module are answered through subscribed
 * callbacks, and the tests look at the results only after Drain has let the library work through
 * what was asked. The module is built on an identity that has already connected, and a signed-in
 * account is compared with that identity's user. Accounts live in a JSON file under a folder that
 * belongs to one test, so nothing linked in one test can be found by another. Subscriptions have
 * to be made before the drain that delivers their answer.
 */
#include <gtest/gtest.h>
#include "ruvo_identity.h"
#include "ruvo_identity_email_password.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Identity/API/Identity.hpp>
#include <Vesk/RUVO/IdentityEmailPassword/API/IdentityEmailPassword.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Vesk::RUVO;
using IdentityEmailPassword::API::HandlerPtr;
using Identity::Data::IdentityResult;

// Shared by the tests and also searched for in the stored file, so it has to be a text that would
// not turn up there by chance.
constexpr const char* Password = "correct horse battery staple";

class IdentityEmailPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
        // Process 4321 running OnlyASaltedHashOfThePasswordIsStored gets
        // "email-4321-OnlyASaltedHashOfThePasswordIsStored".
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("email-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an aborted run may have left a folder of this name with
        // accounts in it. Removing a path that does not exist is no error.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "nonSynced");
        const auto dir = [this](const char* name) { return (folder_ / name).string(); };
        rootDir = std::make_shared<RootDirProvider::API::RootDirProvider>(nullptr, dir("cache"), dir("synced"),
                                                                          dir("nonSynced"), dir("assets"), dir("shared"));
        const Identity::Data::IdentityConfig config(false, 200, false, false);
        identity = std::make_shared<Identity::API::Identity>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, nullptr, rootDir.get(),
                                                             nullptr, nullptr, nullptr, nullptr, 1, std::nullopt, &config);
        // The connect is drained before the email module is built, so each test starts with a
        // connected user and not with a connect still under way.
        identity->AutomaticConnect();
        identityLibrary.Get<void (*)(const IdentityModule*)>("ruvo_identity_standin_drain")(
            reinterpret_cast<const IdentityModule*>(identity->NativeInstancePtr()));
        // The module gets a plain pointer to the identity and does not share its ownership, so the
        // fixture must keep the identity alive for as long as the module.
        module = std::make_unique<IdentityEmailPassword::API::IdentityEmailPassword>(nullptr, nullptr, nullptr,
                                                                                     identity.get(), nullptr, nullptr);
    }
    // Disposal runs against the order of construction: the module uses the identity, and the
    // identity uses the directories. The callback allocations are shared by the whole process, so
    // they are cleared once no module is left to call them, and the folder goes last.
    void TearDown() override {
        module->Dispose();
        identity->Dispose();
        rootDir->Dispose();
        ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
        std::filesystem::remove_all(folder_);
    }
    void Drain() const {
        // The entry is looked up by name and cast to this signature, so the compiler cannot notice
        // if the library's function takes something else.
        library.Get<void (*)(const IdentityEmailPasswordModule*)>("ruvo_identity_email_password_standin_drain")(
            reinterpret_cast<const IdentityEmailPasswordModule*>(module->NativeInstancePtr()));
    }
    // Gives an empty string when the file does not exist, because the iterator of an unopened
    // stream is at its end at once. A test that expects a text to be absent therefore also needs a
    // check that something is present.
    std::string StoreText() const {
        std::ifstream in(folder_ / "nonSynced" / "emailAccounts.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Members are destroyed in reverse order, so the two library handles declared first outlive
    // the modules declared below them.
    TestSupport::StandinLibrary identityLibrary{"libruvo-identity"};
    TestSupport::StandinLibrary library{"libruvo-identity-email-password"};
    std::filesystem::path folder_;
    std::shared_ptr<RootDirProvider::API::RootDirProvider> rootDir;
    std::shared_ptr<Identity::API::Identity> identity;
    std::unique_ptr<IdentityEmailPassword::API::IdentityEmailPassword> module;
};

TEST_F(IdentityEmailPasswordTest, ALinkedAccountSignsInWithItsPasswordAndAWrongOneFailsWithInvalidCredentials) {
    HandlerPtr linkHandler;
    int linked = 0;
    module->SubscribeToLink([&] { ++linked; }, [](IdentityResult) {}, linkHandler);
    module->Link(std::string("player@example.com"), std::string(Password));
    Drain();
    // Fatal on purpose: without a linked account the sign-in checks below would say nothing.
    ASSERT_EQ(linked, 1);

    HandlerPtr handler;
    // Empty means that the callback has not run, which tells "no answer" apart from an answer of
    // either kind.
    std::optional<Identity::Data::IdentityData> signedIn;
    std::optional<IdentityResult> failure;
    module->SubscribeToAuthenticate([&](const Identity::Data::IdentityData& data) { signedIn = data; },
                                    [&](IdentityResult error) { failure = error; }, handler);
    module->Authenticate(std::string("player@example.com"), std::string("wrong password"));
    Drain();
    EXPECT_FALSE(signedIn.has_value());
    EXPECT_EQ(failure, IdentityResult::RUVO_IDENTITY_RESULT_INVALID_CREDENTIALS);

    // The failure of the first attempt would otherwise still be here and look like a failure of
    // the second.
    failure.reset();
    module->Authenticate(std::string("player@example.com"), std::string(Password));
    Drain();
    EXPECT_FALSE(failure.has_value());
    ASSERT_TRUE(signedIn.has_value());
    // Signing in leads back to the user who was connected when the address was linked, not to a
    // new one.
    EXPECT_EQ(signedIn->CoreUserId, identity->GetConnectionData().CoreUserId);
    EXPECT_EQ(signedIn->AuthenticationMethod,
              Identity::Data::IdentityAuthenticationMethod::RUVO_IDENTITY_AUTHENTICATION_EMAIL_AND_PASSWORD);

    // An unknown address answers as a wrong password does.
    signedIn.reset();
    // The failure is still empty from the successful sign-in, so the value compared below can come
    // only from this call.
    module->Authenticate(std::string("nobody@example.com"), std::string(Password));
    Drain();
    EXPECT_EQ(failure, IdentityResult::RUVO_IDENTITY_RESULT_INVALID_CREDENTIALS);
    // The callbacks refer to locals of this test, so the handlers are disposed before those locals
    // go out of scope.
    linkHandler->Dispose();
    handler->Dispose();
}

// A link that cannot be saved fails with INTERNAL_ERROR and links nothing: the address
// does not sign in, in this run or the next.
TEST_F(IdentityEmailPasswordTest, ALinkThatCannotBeSavedFailsAndLinksNothing) {
    const std::filesystem::path store = folder_ / "nonSynced" / "emailAccounts.json";
    // A directory now occupies the temporary name beside the store, so no file can be opened for
    // writing there. The child "blocked" keeps it from being empty, so a plain remove cannot clear
    // the way either.
    std::filesystem::create_directories(store.string() + ".tmp/blocked");
    HandlerPtr linkHandler;
    std::optional<IdentityResult> linkFailure;
    module->SubscribeToLink([] {}, [&](IdentityResult error) { linkFailure = error; }, linkHandler);
    ::testing::internal::CaptureStderr();
    module->Link(std::string("player@example.com"), std::string(Password));
    Drain();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(store.string() + ": not saved"), std::string::npos);
    // An empty optional does not equal any value, so this also proves that the failure callback
    // ran.
    EXPECT_EQ(linkFailure, IdentityResult::RUVO_IDENTITY_RESULT_INTERNAL_ERROR);

    HandlerPtr handler;
    std::optional<IdentityResult> failure;
    module->SubscribeToAuthenticate([](const Identity::Data::IdentityData&) {}, [&](IdentityResult error) { failure = error; },
                                    handler);
    module->Authenticate(std::string("player@example.com"), std::string(Password));
    Drain();
    EXPECT_EQ(failure, IdentityResult::RUVO_IDENTITY_RESULT_INVALID_CREDENTIALS) << "memory as the file is";
    linkHandler->Dispose();
    handler->Dispose();
}

TEST_F(IdentityEmailPasswordTest, OnlyASaltedHashOfThePasswordIsStored) {
    HandlerPtr handler;
    module->SubscribeToLink([] {}, [](IdentityResult) {}, handler);
    module->Link(std::string("a@example.com"), std::string(Password));
    module->Link(std::string("b@example.com"), std::string(Password));
    Drain();
    // Both links were asked for before the one drain, so the file read here holds both accounts.
    const std::string text = StoreText();
    EXPECT_EQ(text.find(Password), std::string::npos);
    EXPECT_NE(text.find("pbkdf2-hmac-sha256"), std::string::npos);
    // The same password under two addresses gives two different hashes (fresh salts).
    const std::size_t first = text.find("\"hash\":\"");
    // Starting one past the first match finds the next account's hash. If there was no first
    // match, npos + 1 wraps to 0 and the search fails again, so the check on the second position
    // covers both.
    const std::size_t second = text.find("\"hash\":\"", first + 1);
    ASSERT_NE(second, std::string::npos);
    // The searched key text is 8 characters long, so a match at 100 compares the 64 characters
    // from 108 on.
    EXPECT_NE(text.substr(first + 8, 64), text.substr(second + 8, 64));
    handler->Dispose();
}

TEST_F(IdentityEmailPasswordTest, AnAddressLinkedTwiceFailsAndOneUnsubscribeLeavesTheOtherSubscriptionLive) {
    HandlerPtr first;
    HandlerPtr second;
    std::vector<IdentityResult> firstFailures;
    std::vector<IdentityResult> secondFailures;
    const std::int64_t a = module->SubscribeToLink([] {}, [&](IdentityResult e) { firstFailures.push_back(e); }, first);
    const std::int64_t b = module->SubscribeToLink([] {}, [&](IdentityResult e) { secondFailures.push_back(e); }, second);
    EXPECT_NE(a, b);
    module->Link(std::string("a@example.com"), std::string(Password));
    // Falls between the two links, so the duplicate is refused when only the second subscription
    // is left. Had the first stayed live, it would have recorded the same failure.
    module->Unsubscribe(a);
    module->Link(std::string("a@example.com"), std::string(Password));
    Drain();
    EXPECT_TRUE(firstFailures.empty());
    EXPECT_EQ(secondFailures, std::vector<IdentityResult>{IdentityResult::RUVO_IDENTITY_RESULT_CREDENTIALS_ALREADY_USED});
    first->Dispose();
    second->Dispose();
}

TEST_F(IdentityEmailPasswordTest, ThePasswordCanBeCheckedAndChangedAndTheOldOneStopsWorking) {
    HandlerPtr link, check, update, auth;
    module->SubscribeToLink([] {}, [](IdentityResult) {}, link);
    // All callbacks append to one list, so the order across the different kinds of answer is
    // checked as well as each answer.
    std::vector<std::string> outcomes;
    module->SubscribeToCheckPassword([&] { outcomes.push_back("check ok"); },
                                     [&](IdentityResult) { outcomes.push_back("check failed"); }, check);
    module->SubscribeToUpdatePassword([&] { outcomes.push_back("update ok"); },
                                      [&](IdentityResult) { outcomes.push_back("update failed"); }, update);
    module->SubscribeToAuthenticate([&](const Identity::Data::IdentityData&) { outcomes.push_back("signed in"); },
                                    [&](IdentityResult) { outcomes.push_back("sign-in failed"); }, auth);
    module->Link(std::string("c@example.com"), std::string(Password));
    // Neither the check nor the update names an address, so the link above has to come first to
    // give them an account to work on.
    module->CheckPassword(std::string(Password));
    // The refused update must leave the password alone, or the next one, which gives the original
    // as the old password, would fail too. After that one succeeds, the original is refused and
    // "new secret" signs in.
    module->UpdatePassword(std::string("not it"), std::string("new secret"));
    module->UpdatePassword(std::string(Password), std::string("new secret"));
    module->Authenticate(std::string("c@example.com"), std::string(Password));
    module->Authenticate(std::string("c@example.com"), std::string("new secret"));
    Drain();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"check ok", "update failed", "update ok", "sign-in failed", "signed in"}));
    for (auto* h : {&link, &check, &update, &auth}) {
        (*h)->Dispose();
    }
}

TEST_F(IdentityEmailPasswordTest, AnAuthenticationWithoutSubscribersReachesNobody) {
    // Drained before anyone subscribes, so the answer is already finished when the handler
    // arrives.
    module->Authenticate(std::string("x@example.com"), std::string(Password));
    Drain();
    // The answer went nowhere: it is not kept for a subscriber that comes later.
    HandlerPtr handler;
    std::vector<std::string> outcomes;
    module->SubscribeToAuthenticate([&](const Identity::Data::IdentityData&) { outcomes.push_back("signed in"); },
                                    [&](IdentityResult) { outcomes.push_back("sign-in failed"); }, handler);
    Drain();
    EXPECT_TRUE(outcomes.empty());
    // Shows that the subscription does work, without which the empty list above would prove
    // nothing. No account was linked to this address, so the answer is a failure.
    module->Authenticate(std::string("x@example.com"), std::string(Password));
    Drain();
    EXPECT_EQ(outcomes, std::vector<std::string>{"sign-in failed"});
    handler->Dispose();
}

}  // namespace
