#include <gtest/gtest.h>
#include "ruvo_identity_views_controller.h"

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/IdentityViewsController/API/IdentityViewsController.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <string>

#include "StandinCallbacks.hpp"

namespace {

using namespace Vesk::RUVO;
using namespace Vesk::RUVO::IdentityViewsController;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using ValueEntry = void (*)(int32_t, void*);

class IdentityViewsControllerTest : public ::testing::Test {
protected:
    // ClearAll is static, so handlers left by one test would otherwise still be registered when
    // the next one starts.
    void TearDown() override { ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll(); }
    std::unique_ptr<API::IdentityViewsController> Make(const std::optional<std::string>& path) const {
        // The config is a local passed by address and is gone when Make returns, so the
        // constructor has to take over the path before then.
        const Data::IdentityViewsControllerConfig config{path};
        return std::make_unique<API::IdentityViewsController>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                              nullptr, nullptr, nullptr, nullptr, nullptr, 7, &config);
    }

    AccountTest::Standin<IdentityViewsControllerModule> standin{"libruvo-identity-views-controller",
                                                                "identity_views_controller"};
};

TEST_F(IdentityViewsControllerTest, TheThreeSubscriptionsUseIdsZeroOneTwoAndAWrongIdDoesNothing) {
    auto module = Make(std::string(""));
    HandlerPtr load;
    HandlerPtr event;
    HandlerPtr named;
    std::vector<std::string> seen;
    const std::int64_t l = module->SubscribeToLoadWebview(
        [&](Data::IdentityViewsWebviewStatus s) { seen.push_back("load " + std::to_string(static_cast<int>(s))); }, load);
    const std::int64_t e = module->SubscribeToViewEvent(
        [&](Data::IdentityViewsViewEvent v) { seen.push_back("event " + std::to_string(static_cast<int>(v))); }, event);
    const std::int64_t n = module->SubscribeToProcessNamedEventResult(
        [&](Data::IdentityViewsViewIdentityViewResult r) { seen.push_back("named " + std::to_string(static_cast<int>(r))); },
        named);
    // Each subscription owns a separate handler, yet the ids do not restart at 0: load uses 0,
    // view event 1 and named result 2.
    EXPECT_NE(load->GetCallback(0), nullptr);
    EXPECT_NE(event->GetCallback(1), nullptr);
    EXPECT_NE(named->GetCallback(2), nullptr);

    const auto loadEntry = standin.Callback<ValueEntry>(*module, l, 0);
    const auto eventEntry = standin.Callback<ValueEntry>(*module, e, 0);
    const auto namedEntry = standin.Callback<ValueEntry>(*module, n, 0);
    // The view-event entry with the load handler's user data (id 0 only) finds nothing.
    eventEntry(1, standin.UserData(*module, l));
    // The named entry looks for id 2, which the load handler does not hold either, so the value 1
    // must reach no lambda.
    namedEntry(1, standin.UserData(*module, l));
    EXPECT_TRUE(seen.empty());
    // With matching user data the integer arrives as the enum value, so 4 is recorded as "load 4".
    loadEntry(4, standin.UserData(*module, l));
    eventEntry(1, standin.UserData(*module, e));
    namedEntry(3, standin.UserData(*module, n));
    EXPECT_EQ(seen, (std::vector<std::string>{"load 4", "event 1", "named 3"}));
    for (const HandlerPtr* handler : {&load, &event, &named}) {
        (*handler)->Dispose();
    }
    module->Dispose();
}

TEST_F(IdentityViewsControllerTest, AnEmptyPathIsAnEmptyTextANullPathIsZeroAndANullConfigFails) {
    const auto pathOf = standin.Get<const char* (*)(const IdentityViewsControllerModule*)>("views_path");
    auto empty = Make(std::string(""));
    // An empty path and a missing path must stay distinct across the C boundary: "" arrives as a
    // valid pointer to a terminator, nullopt as a null pointer.
    ASSERT_NE(pathOf(standin.Native(*empty)), nullptr);
    EXPECT_STREQ(pathOf(standin.Native(*empty)), "");
    auto none = Make(std::nullopt);
    EXPECT_EQ(pathOf(standin.Native(*none)), nullptr);
    EXPECT_THROW(API::IdentityViewsController(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, 7, nullptr),
                 Runtime::ArgumentNullException);
    empty->Dispose();
    none->Dispose();
}

TEST_F(IdentityViewsControllerTest, ShowViewReturnsTheLibrarysAnswerUnchanged) {
    auto module = Make(std::string(""));
    // 99 is set on the native side and must come back through the enum's cast as 99, which shows
    // that the binding neither maps nor clamps answers.
    standin.Get<void (*)(const IdentityViewsControllerModule*, int32_t)>("set_show_view_answer")(standin.Native(*module), 99);
    EXPECT_EQ(static_cast<std::int32_t>(module->ShowView(Data::IdentityViewsIdentityViewId::RUVO_IDENTITY_IDENTITY_VIEWS_LOGIN)),
              99);
    EXPECT_TRUE(module->Show());
    EXPECT_TRUE(module->IsVisible());
    module->Hide();
    EXPECT_FALSE(module->IsVisible());
    module->Dispose();
}

}  // namespace
