#include <gtest/gtest.h>
#include "ruvo_terms_of_use.h"
#include "ruvo_terms_of_use_views.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/TermsOfUse/API/TermsOfUse.hpp>
#include <Vesk/RUVO/TermsOfUseViews/API/TermsOfUseViews.hpp>

#include <string>

namespace {

using namespace Vesk::RUVO;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;

// Ten null arguments come before the config, so the cloud setting is the one thing that varies
// between these modules.
std::unique_ptr<TermsOfUse::API::TermsOfUse> MakeTerms(const bool cloud = false) {
    return std::make_unique<TermsOfUse::API::TermsOfUse>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, TermsOfUse::Data::TermsOfUseConfig(cloud));
}

// The config is a local passed by address, so the pointer is good only until this function
// returns. The version test reads the text back from the native side after that point.
std::unique_ptr<TermsOfUseViews::API::TermsOfUseViews> MakeViews(const std::optional<std::string>& version) {
    const TermsOfUseViews::Data::TermsOfUseViewsConfig config{version};
    return std::make_unique<TermsOfUseViews::API::TermsOfUseViews>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                   &config);
}

class TermsOfUseTest : public ::testing::Test {
protected:
    void TearDown() override { ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll(); }

    TestSupport::StandinLibrary terms{"libruvo-terms-of-use"};
    TestSupport::StandinLibrary views{"libruvo-terms-of-use-views"};
};

TEST_F(TermsOfUseTest, TriggerFlowMakesTheTriggerCallThenTheCancelCallWithTheSameHandle) {
    auto module = MakeViews(std::string("2.4.1"));
    const auto native = reinterpret_cast<const TermsOfUseViewsModule*>(module->NativeInstancePtr());
    HandlerPtr first;
    HandlerPtr second;
    const std::int64_t a = module->TriggerFlow([] {}, first);
    const std::int64_t b = module->TriggerFlow([] {}, second);
    EXPECT_NE(a, b);
    // With handles 1 and 2, for instance, the record reads trigger 1, cancel 1, trigger 2, cancel
    // 2. The cancel of the first flow must come before the second trigger, although no handler is
    // disposed in between.
    const std::string expected = "trigger " + std::to_string(a) + "\ncancel " + std::to_string(a) + "\ntrigger " +
                                 std::to_string(b) + "\ncancel " + std::to_string(b) + "\n";
    EXPECT_EQ(std::string(views.Get<const char* (*)(const TermsOfUseViewsModule*)>(
                  "ruvo_terms_of_use_views_standin_calls")(native)),
              expected);
    module->Dispose();
}

TEST_F(TermsOfUseTest, TheViewsConfigCarriesTheVersionTextAndANullVersionAsZero) {
    auto withVersion = MakeViews(std::string("2.4.1"));
    const auto versionOf = views.Get<const char* (*)(const TermsOfUseViewsModule*)>(
        "ruvo_terms_of_use_views_standin_client_version");
    EXPECT_STREQ(versionOf(reinterpret_cast<const TermsOfUseViewsModule*>(withVersion->NativeInstancePtr())), "2.4.1");
    auto without = MakeViews(std::nullopt);
    EXPECT_EQ(versionOf(reinterpret_cast<const TermsOfUseViewsModule*>(without->NativeInstancePtr())), nullptr);
    // Null is refused for the thirteenth argument, the config pointer, while the twelve before it
    // are null in MakeViews too and are accepted there.
    EXPECT_THROW(TermsOfUseViews::API::TermsOfUseViews(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                 Runtime::ArgumentNullException);
    withVersion->Dispose();
    without->Dispose();
}

TEST_F(TermsOfUseTest, ALateFlowAnswerUsesTheGivenDispatcherAndNoneReachesADisposedHandler) {
    auto module = MakeViews(std::string("1.0"));
    const auto native = reinterpret_cast<const TermsOfUseViewsModule*>(module->NativeInstancePtr());
    const auto callDetached =
        views.Get<void (*)(const TermsOfUseViewsModule*, int64_t)>("ruvo_terms_of_use_views_standin_call_detached");
    views.Get<void (*)(const TermsOfUseViewsModule*)>("ruvo_terms_of_use_views_standin_drain")(native);
    HandlerPtr handler;
    int calls = 0;
    const std::int64_t handle = module->TriggerFlow([&] { ++calls; }, handler);
    // The stand-in's own end of the flow may answer before the binding's cancel detaches
    // it; once its worker is idle, only the late answers below can still arrive.
    views.Get<void (*)(const TermsOfUseViewsModule*)>("ruvo_terms_of_use_views_standin_drain")(native);
    // Timing decides whether this is 0 or 1, so the checks below count from it. If the flow has
    // answered once already, the detached call makes it 2, and it must still be 2 after the
    // handler is disposed.
    const int answered = calls;
    ASSERT_LE(answered, 1);
    callDetached(native, handle);
    EXPECT_EQ(calls, answered + 1);
    // The same handle is fired before and after this line, so the disposal is the only thing that
    // can make the difference.
    handler->Dispose();
    callDetached(native, handle);
    EXPECT_EQ(calls, answered + 1);
    views.Get<void (*)(const TermsOfUseViewsModule*)>("ruvo_terms_of_use_views_standin_drain")(native);
    module->Dispose();
}

TEST_F(TermsOfUseTest, SubscribeMakesTheSubscribeCallThenTheUnsubscribeCallWithTheSameHandle) {
    auto module = MakeTerms();
    const auto native = reinterpret_cast<const TermsOfUseModule*>(module->NativeInstancePtr());
    HandlerPtr handler;
    const std::int64_t handle = module->Subscribe([](const TermsOfUse::Data::TermsOfUseData&) {}, handler);
    // Both lines must be in the record once Subscribe has returned, before the handler is
    // disposed.
    EXPECT_EQ(std::string(terms.Get<const char* (*)(const TermsOfUseModule*)>("ruvo_terms_of_use_standin_calls")(native)),
              "subscribe " + std::to_string(handle) + "\nunsubscribe " + std::to_string(handle) + "\n");
    handler->Dispose();
    module->Dispose();
}

TEST_F(TermsOfUseTest, ARecordWithoutDataReadsAsNullAndStatusesPassUnchecked) {
    auto module = MakeTerms();
    const auto native = reinterpret_cast<const TermsOfUseModule*>(module->NativeInstancePtr());
    HandlerPtr handler;
    std::optional<TermsOfUse::Data::TermsOfUseData> seen;
    module->Subscribe([&](const TermsOfUse::Data::TermsOfUseData& data) { seen = data; }, handler);
    // The notification must reach the callback even though Subscribe has already made its
    // unsubscribe call, since the handler is still undisposed. The null text has to arrive as no
    // value, and 3 and 7 as the two enumerators checked below.
    terms.Get<void (*)(const TermsOfUseModule*, Marshaling_C_API_TermsOfUseData)>("ruvo_terms_of_use_standin_notify")(
        native, Marshaling_C_API_TermsOfUseData{nullptr, 3, 7});
    ASSERT_TRUE(seen.has_value());
    EXPECT_FALSE(seen->Data.has_value());
    EXPECT_EQ(seen->Status, TermsOfUse::Data::TermsOfUseStatus::RUVO_TERMS_OF_USE_STATUS_DISPLAYED_REGULATION_NOT_COMPLIANT);
    EXPECT_EQ(seen->Result, TermsOfUse::Data::TermsOfUseResult::RUVO_TERMS_OF_USE_RESULT_INVALID_TYPE_ERROR);

    terms.Get<void (*)(const TermsOfUseModule*, int32_t)>("ruvo_terms_of_use_standin_force_status")(native, 42);
    // Compared as a plain number, because 42 must come through the enum type unchanged instead of
    // being replaced or refused.
    EXPECT_EQ(static_cast<std::int32_t>(module->GetRegulationStatus()), 42);
    handler->Dispose();
    module->Dispose();
}

TEST_F(TermsOfUseTest, TheCloudStorageSettingReachesTheLibraryAsOneByte) {
    const auto configOf = terms.Get<uint8_t (*)(const TermsOfUseModule*)>("ruvo_terms_of_use_standin_config");
    for (const bool cloud : {true, false}) {
        auto module = MakeTerms(cloud);
        // The byte must be exactly 1 or 0; another non-zero value for true would fail here.
        EXPECT_EQ(configOf(reinterpret_cast<const TermsOfUseModule*>(module->NativeInstancePtr())), cloud ? 1 : 0);
        module->Dispose();
    }
}

TEST_F(TermsOfUseTest, ANullBlockThrowsTheModuleTexts) {
    // The switch acts on the next instantiation, so it is set directly before the module is built.
    // Each library has its own, which is why the views part sets a second one.
    terms.Get<void (*)()>("ruvo_terms_of_use_standin_fail_next_instantiate")();
    try {
        MakeTerms();
        // FAIL() records the failure and returns from the test without throwing, so a module that
        // was built cannot be mistaken for the expected exception.
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate TermsOfUse Module.");
    }
    views.Get<void (*)()>("ruvo_terms_of_use_views_standin_fail_next_instantiate")();
    try {
        // A config without a version is still a config, so what is thrown here comes from the
        // failed instantiation and not from the null config check.
        MakeViews(std::nullopt);
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate TermsOfUseViews Module.");
    }
}

}  // namespace
