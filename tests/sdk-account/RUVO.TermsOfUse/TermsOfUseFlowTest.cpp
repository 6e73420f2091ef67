// The terms-of-use flow over the three stand-ins: the views show the bundled page in a
// popup web view; the player's "accept" is stored by the terms-of-use library under the
// SDK's synced folder; the flow runs to its end although its handle was cancelled at once.
#include <gtest/gtest.h>
#include "ruvo_popup_webview.h"
#include "ruvo_terms_of_use.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/PopupWebview/API/PopupWebview.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>
#include <Vesk/RUVO/TermsOfUse/API/TermsOfUse.hpp>
#include <Vesk/RUVO/TermsOfUseViews/API/TermsOfUseViews.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <utility>
#include <string>
#include <unistd.h>

namespace {

using namespace Vesk::RUVO;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;

// The folder belongs to the test, while the modules are built by Start as often as a test needs
// them. Calling Start again over the same folder plays the next launch of the application.
class TermsOfUseFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("terms-flow-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "assets" / "pages");
        // The button's name is what Press has to give later. The stream closes at the end of the
        // statement, so the page is complete before any module looks for it.
        std::ofstream(folder_ / "assets" / "pages" / "terms-of-use.html")
            << "<title>Terms</title><p>Read me.</p><button name=\"accept\">Accept</button>";
    }
    // Runs after the test body has returned, when its Sdk objects have already disposed their
    // modules. Only then are the callback allocations cleared and the files removed.
    void TearDown() override {
        ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
        std::filesystem::remove_all(folder_);
    }

    struct Sdk {
        std::shared_ptr<RootDirProvider::API::RootDirProvider> rootDir;
        std::shared_ptr<PopupWebview::API::PopupWebview> popup;
        std::shared_ptr<TermsOfUse::API::TermsOfUse> terms;
        std::shared_ptr<TermsOfUseViews::API::TermsOfUseViews> views;
        // The views hold plain pointers to the terms, the popup and the directories, and the terms
        // hold one to the directories. The users are therefore disposed before what they use.
        ~Sdk() {
            views->Dispose();
            terms->Dispose();
            popup->Dispose();
            rootDir->Dispose();
        }
    };
    // Each call builds a full new set of modules, so anything known from an earlier set can have
    // come only through the files in the folder.
    std::unique_ptr<Sdk> Start() const {
        auto sdk = std::make_unique<Sdk>();
        const auto dir = [this](const char* name) { return (folder_ / name).string(); };
        sdk->rootDir = std::make_shared<RootDirProvider::API::RootDirProvider>(
            nullptr, dir("cache"), dir("synced"), dir("nonSynced"), dir("assets"), dir("shared"));
        sdk->popup = std::make_shared<PopupWebview::API::PopupWebview>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                       std::string("1.0"));
        sdk->terms = std::make_shared<TermsOfUse::API::TermsOfUse>(
            nullptr, nullptr, nullptr, nullptr, nullptr, sdk->rootDir.get(), nullptr, nullptr, nullptr, nullptr,
            TermsOfUse::Data::TermsOfUseConfig(false));
        const TermsOfUseViews::Data::TermsOfUseViewsConfig config{std::string("1.0")};
        sdk->views = std::make_shared<TermsOfUseViews::API::TermsOfUseViews>(
            nullptr, sdk->terms.get(), nullptr, nullptr, nullptr, sdk->rootDir.get(), nullptr, nullptr, nullptr,
            sdk->popup.get(), nullptr, nullptr, &config);
        return sdk;
    }
    void Drain(const Sdk& sdk) const {
        views.Get<void (*)(const TermsOfUseViewsModule*)>("ruvo_terms_of_use_views_standin_drain")(
            reinterpret_cast<const TermsOfUseViewsModule*>(sdk.views->NativeInstancePtr()));
    }
    // Null when no page is showing. The text belongs to the library, so tests use it before they
    // press or close anything.
    const char* FrontPage() const { return popup.Get<const char* (*)()>("ruvo_popup_webview_host_front_page")(); }
    int32_t Press(const char* name) const { return popup.Get<int32_t (*)(const char*)>("ruvo_popup_webview_host_press")(name); }
    // The popup's messages and the flow's answers each take a turn on a worker.
    void Settle(const Sdk& sdk) const {
        // Work in one library can create work in the other: a press is a popup message, the flow
        // answers it, and its answer changes the popup again. One pass could stop halfway along
        // that chain.
        for (int i = 0; i < 3; ++i) {
            Drain(sdk);
            // The message is addressed to no view and is sent only because this entry also runs
            // the popup's queue.
            const Marshaling_C_API_PopupWebviewInstance none{nullptr};
            popup.Get<void (*)(const Marshaling_C_API_PopupWebviewInstance*, int32_t, const char*, const char*)>(
                "ruvo_popup_webview_standin_send_from_view")(&none, 0, "", "");
        }
    }

    TestSupport::StandinLibrary views{"libruvo-terms-of-use-views"};
    TestSupport::StandinLibrary popup{"libruvo-popup-webview"};
    std::filesystem::path folder_;
};

constexpr auto Required = TermsOfUse::Data::TermsOfUseStatus::RUVO_TERMS_OF_USE_STATUS_REQUIRED_BECAUSE_NEVER_ACCEPTED_AND_COMPLIANT;

TEST_F(TermsOfUseFlowTest, TheTermsShowUntilAcceptedAndTheAcceptanceIsKeptForTheNextStart) {
    {
        // The inner scope ends the first launch: its modules are disposed at the closing brace,
        // before the next Start reads the folder.
        auto sdk = Start();
        HandlerPtr handler;
        int ended = 0;
        sdk->views->TriggerFlow([&] { ++ended; }, handler);
        Settle(*sdk);
        const char* const front = FrontPage();
        ASSERT_NE(front, nullptr);
        EXPECT_NE(std::string(front).find("\"title\":\"Terms\""), std::string::npos);
        // Showing the page does not count as accepting it; the status changes only after the press
        // below.
        EXPECT_EQ(sdk->terms->GetRegulationStatus(),
                  TermsOfUse::Data::TermsOfUseStatus::RUVO_TERMS_OF_USE_STATUS_REQUIRED_BECAUSE_NEVER_ACCEPTED_AND_COMPLIANT);

        EXPECT_EQ(Press("accept"), 1);
        Settle(*sdk);
        // Cancelled at once by TriggerFlow: the callback is detached, the flow still ran to its end.
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(FrontPage(), nullptr);
        EXPECT_EQ(sdk->terms->GetRegulationStatus(),
                  TermsOfUse::Data::TermsOfUseStatus::RUVO_TERMS_OF_USE_STATUS_VERSION_APPROVED_AND_USER_ALREADY_ACCEPTED);
    }
    // Checked when the first set of modules is gone, so the acceptance is known to be on disk and
    // not just in memory.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "synced" / "termsOfUse.json"));
    {
        auto sdk = Start();
        HandlerPtr handler;
        sdk->views->TriggerFlow([] {}, handler);
        // Settles just as long as the first launch did, which was enough there for the page to
        // appear, so its absence now is not a matter of looking too early.
        Settle(*sdk);
        EXPECT_EQ(FrontPage(), nullptr) << "accepted terms are not shown again";
    }
}

// An acceptance of the wrong kind is damage: the terms are asked again, but the file is
// kept aside with a warning, not overwritten.
TEST_F(TermsOfUseFlowTest, ADamagedAcceptanceIsKeptAsideBeforeTheTermsAreAskedAgain) {
    const std::filesystem::path store = folder_ / "synced" / "termsOfUse.json";
    // SetUp creates only the assets folder, so the parent of the store has to be made before the
    // file can be written.
    std::filesystem::create_directories(store.parent_path());
    // Well-formed JSON with a number where a text belongs: the 7 leads to the reason "acceptedType
    // is not a text" in the warning below.
    std::ofstream(store) << R"({"acceptedType":7,"minDisplayVersion":"1"})";
    ::testing::internal::CaptureStderr();
    // Started while stderr is captured, because the stored file is read and the warning written
    // during the start.
    auto sdk = Start();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(store.string() + ": damaged (acceptedType is not a text)"), std::string::npos) << log;
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path())) {
        // The end of the name is not known here, so only its beginning is compared. Searching
        // backwards from position 0 can match nowhere else: "termsOfUse.json.damaged-x" gives 0,
        // while "termsOfUse.json" gives npos.
        kept = kept || entry.path().filename().string().rfind("termsOfUse.json.damaged-", 0) == 0;
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(sdk->terms->GetRegulationStatus(),
              TermsOfUse::Data::TermsOfUseStatus::RUVO_TERMS_OF_USE_STATUS_REQUIRED_BECAUSE_NEVER_ACCEPTED_AND_COMPLIANT);
}

// An acceptance that cannot be saved is no acceptance: it is told with the result
// UNDEFINED, the status stays "required", and the terms show at the next start.
TEST_F(TermsOfUseFlowTest, AnAcceptanceThatCannotBeSavedIsNotTakenAndIsToldAsNotSucceeded) {
    const std::filesystem::path store = folder_ / "synced" / "termsOfUse.json";
    {
        auto sdk = Start();
        // A directory that is not empty takes the temporary file's name, so it can be neither
        // opened for writing nor simply removed.
        std::filesystem::create_directories(store.string() + ".tmp/blocked");  // every write fails
        // Subscribes at the C interface itself, since the test needs the raw status and result of
        // the answer.
        const auto* const module = reinterpret_cast<const TermsOfUseModule*>(sdk->terms->NativeInstancePtr());
        std::promise<std::pair<int32_t, int32_t>> told;  // status, result
        const std::int64_t handle = module->api.subscribe(
            module->state,
            [](const Marshaling_C_API_TermsOfUseData data, void* const userData) {
                static_cast<std::promise<std::pair<int32_t, int32_t>>*>(userData)->set_value({data.status, data.result});
            },
            &told);
        ::testing::internal::CaptureStderr();
        sdk->terms->AcceptRegulation(std::string("terms"));
        // Blocks until the callback has delivered its pair, which takes the place of a drain and
        // also lets the log be read after the failed save.
        const auto [status, result] = told.get_future().get();
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(store.string() + ": not saved"), std::string::npos);
        EXPECT_EQ(result, static_cast<int32_t>(TermsOfUse::Data::TermsOfUseResult::RUVO_TERMS_OF_USE_RESULT_UNDEFINED));
        EXPECT_EQ(status, static_cast<int32_t>(Required));
        EXPECT_EQ(sdk->terms->GetRegulationStatus(), Required) << "memory as the file is";
        // The subscription holds the address of the local promise, so it has to end before this
        // scope does.
        module->api.unsubscribe(module->state, handle);
        // Clears the obstacle, so the next start finds an ordinary folder and its status depends
        // only on there being no stored acceptance.
        std::filesystem::remove_all(store.string() + ".tmp");
    }
    auto sdk = Start();
    EXPECT_EQ(sdk->terms->GetRegulationStatus(), Required);
}

TEST_F(TermsOfUseFlowTest, WithoutItsPageTheFlowEndsWithoutShowingAnything) {
    // Removed before Start, so neither the modules nor the flow ever see the page that SetUp
    // wrote.
    std::filesystem::remove(folder_ / "assets" / "pages" / "terms-of-use.html");
    auto sdk = Start();
    HandlerPtr handler;
    sdk->views->TriggerFlow([] {}, handler);
    Settle(*sdk);
    EXPECT_EQ(FrontPage(), nullptr);
    // Only "accepted" is ruled out: a flow that ends for want of a page must not be taken for the
    // player's consent.
    EXPECT_NE(sdk->terms->GetRegulationStatus(),
              TermsOfUse::Data::TermsOfUseStatus::RUVO_TERMS_OF_USE_STATUS_VERSION_APPROVED_AND_USER_ALREADY_ACCEPTED);
}

}  // namespace
