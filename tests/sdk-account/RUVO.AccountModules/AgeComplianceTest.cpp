/*
 * Drives the age compliance modules and their views against Standin libraries, checking what
 * crosses the native boundary in both directions. Configs are compared as raw bytes and then read
 * back from the library through its "config" function. For callbacks, a test subscribes through
 * the module, fetches the native entry and user data that the library received, and calls the
 * entry as the library would. Callback registrations are shared state, which the fixture clears
 * after each test.
 */
#include <gtest/gtest.h>
#include "ruvo_privacy_age_compliance.h"
#include "ruvo_privacy_age_compliance_views.h"

#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/PrivacyAgeCompliance/API/PrivacyAgeCompliance.hpp>
#include <Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceOverlord.hpp>
#include <Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceViews.hpp>

#include <array>
#include <cstring>
#include <string>

#include "StandinCallbacks.hpp"

namespace {

using namespace Vesk::RUVO;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
namespace Age = PrivacyAgeCompliance;
namespace Views = PrivacyAgeComplianceViews;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;

using GateEntry = void (*)(int64_t, int32_t, int32_t, void*);
using CloseEntry = void (*)(void*);

// Holds one Standin for each of the two libraries. They are members, so they outlive the modules,
// which are locals of the test bodies.
class AgeComplianceTest : public ::testing::Test {
protected:
    void TearDown() override { ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll(); }

    AccountTest::Standin<PrivacyAgeComplianceModule> age{"libruvo-privacy-age-compliance", "privacy_age_compliance"};
    AccountTest::Standin<PrivacyAgeComplianceViewsModule> views{"libruvo-privacy-age-compliance-views",
                                                                "privacy_age_compliance_views"};
};

// Copies N raw bytes from an address held as an integer. The caller has to guarantee that N bytes
// are readable there and that the allocator owning them is still alive.
template <std::size_t N>
std::array<std::uint8_t, N> BytesAt(const ModuleApiBase::Marshaling::NativeAddress address) {
    std::array<std::uint8_t, N> bytes{};
    std::memcpy(bytes.data(), reinterpret_cast<const void*>(address), N);
    return bytes;
}

TEST_F(AgeComplianceTest, TheConfigIsTheFortyByteImageAndTheLibraryKeepsACopyOfIt) {
    const Age::Data::PrivacyAgeComplianceConfig config{
        Age::Data::PrivacyAgeComplianceAgeComplianceCheckBehaviour::
            RUVO_PRIVACY_AGE_COMPLIANCE_AGE_COMPLIANCE_CHECK_BEHAVIOUR_AUTOMATIC,
        5000, 3, 0, 0};
    MultiLevelStructAllocator allocator;
    const auto bytes = BytesAt<40>(config.MarshalingWriter().MarshalingAllocMemory(allocator));
    // The comparison covers all 40 bytes, so gaps between fields and both null pointers must be
    // zero too. The interval 5000 is 0x1388 and is stored low byte first: 0x88 at offset 8 and
    // 0x13 at offset 9. The retry count follows at offset 16.
    std::array<std::uint8_t, 40> expected{};
    expected[0] = 1;
    expected[8] = 5000 & 0xff;
    expected[9] = 5000 >> 8;
    expected[16] = 3;
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(allocator.BufferSize(), 40);

    Age::API::PrivacyAgeCompliance module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, &config);
    Marshaling_C_API_PrivacyAgeComplianceConfig copied{};
    // The function answers 1 when the module was created with a config and 0 when it was not,
    // which the second module below relies on.
    ASSERT_EQ(age.Get<int32_t (*)(const PrivacyAgeComplianceModule*, Marshaling_C_API_PrivacyAgeComplianceConfig*)>(
                  "config")(age.Native(module), &copied),
              1);
    EXPECT_EQ(copied.complianceCheckBehaviour, 1);
    EXPECT_EQ(copied.deliveryRetryIntervalMilliseconds, 5000);
    EXPECT_EQ(copied.deliveryRetryCount, 3);
    EXPECT_EQ(copied.backendAppVeskAccountApi, nullptr);
    EXPECT_EQ(copied.backendAgeComplianceApi, nullptr);
    module.Dispose();

    Age::API::PrivacyAgeCompliance without(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr);
    EXPECT_EQ(age.Get<int32_t (*)(const PrivacyAgeComplianceModule*, Marshaling_C_API_PrivacyAgeComplianceConfig*)>(
                  "config")(age.Native(without), &copied),
              0);
    without.Dispose();
}

TEST_F(AgeComplianceTest, TheGateStatusPassesUncheckedAndAnAgeRequestDeliversItsThreeValues) {
    Age::API::PrivacyAgeCompliance module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    // The number 77 has to come back unchanged from both getters, which shows that the module
    // casts the library's answer without checking it against the enum.
    age.Get<void (*)(const PrivacyAgeComplianceModule*, int32_t)>("set_status")(age.Native(module), 77);
    EXPECT_EQ(static_cast<std::int32_t>(module.GetAgeGateStatus()), 77);
    EXPECT_EQ(static_cast<std::int32_t>(module.GetAgeGateStatusFromStorage(5)), 77);
    HandlerPtr handler;
    // Starts as zeros, so the final comparison can only hold if the callback ran and passed its
    // values in the right order.
    std::tuple<std::int64_t, std::int32_t, std::int32_t> seen{};
    const std::int64_t handle = module.SubscribeToAgeRequest(
        [&](std::int64_t cuid, Age::Data::PrivacyAgeComplianceAgeGateStatus status,
            Age::Data::PrivacyAgeComplianceAgeGateResult result) {
            seen = {cuid, static_cast<std::int32_t>(status), static_cast<std::int32_t>(result)};
        },
        handler);
    // Plays the library's part: the entry receives 42, 2 and 1 plus the user data, and the user
    // data is what leads it to the handler with the lambda.
    age.Callback<GateEntry>(module, handle, 0)(42, 2, 1, age.UserData(module, handle));
    EXPECT_EQ(seen, std::make_tuple(std::int64_t{42}, 2, 1));
    handler->Dispose();
    module.Dispose();
}

TEST_F(AgeComplianceTest, TheViewsConfigIsItsTwentyFourBytesAndItsTextIsCopiedByTheLibrary) {
    const Views::Data::PrivacyAgeComplianceViewsConfig config{
        std::string("3.1.4"), Views::Data::PrivacyAgeComplianceViewsEnvironment::RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_ENVIRONMENT_LIVE,
        Views::Data::PrivacyAgeComplianceViewsRequestFlowControl::RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_REQUEST_FLOW_CONTROL_FULL,
        Views::Data::PrivacyAgeComplianceViewsRestrictionType::RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_RESTRICTION_TYPE_PARTIAL};
    MultiLevelStructAllocator allocator;
    const auto address = config.MarshalingWriter().MarshalingAllocMemory(allocator);
    const auto bytes = BytesAt<24>(address);
    // The first eight bytes hold a pointer whose value changes from run to run, so the text is
    // compared by following it while the allocator is still in scope.
    const auto native = *reinterpret_cast<const Marshaling_C_API_PrivacyAgeComplianceViewsConfig*>(address);
    EXPECT_STREQ(native.clientVersion, "3.1.4");
    // Bytes 8 to 23 are the three enums as 32-bit integers, environment 2, flow control 1 and
    // restriction 0, followed by four bytes that must be zero.
    const std::array<std::uint8_t, 16> tail{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.begin() + 8));

    Views::API::PrivacyAgeComplianceViews module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, &config);
    Marshaling_C_API_PrivacyAgeComplianceViewsConfig copied{};
    ASSERT_EQ(views.Get<int32_t (*)(const PrivacyAgeComplianceViewsModule*, Marshaling_C_API_PrivacyAgeComplianceViewsConfig*)>(
                  "config")(views.Native(module), &copied),
              1);
    EXPECT_STREQ(copied.clientVersion, "3.1.4");
    EXPECT_EQ(copied.environment, 2);
    EXPECT_EQ(copied.requestFlowControl, 1);
    EXPECT_EQ(copied.restrictionType, 0);
    module.Dispose();
}

TEST_F(AgeComplianceTest, TheRestrictedPopupCloseIsIdZeroTheRequestAnswerIdOneAndAWrongIdDoesNothing) {
    Views::API::PrivacyAgeComplianceViews module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    HandlerPtr restricted;
    HandlerPtr request;
    int closes = 0;
    int answers = 0;
    const std::int64_t r = module.ShowAgeRestrictedPopup([&] { ++closes; }, restricted);
    const std::int64_t q = module.ShowAgeRequestPopup(
        [&](std::int64_t, Age::Data::PrivacyAgeComplianceAgeGateStatus, Age::Data::PrivacyAgeComplianceAgeGateResult) {
            ++answers;
        },
        request);
    // The two handlers keep their callbacks under different ids, 0 for the close and 1 for the
    // answer. Each native entry looks up its own fixed id in whatever handler the user data names.
    EXPECT_NE(restricted->GetCallback(0), nullptr);
    EXPECT_NE(request->GetCallback(1), nullptr);
    // The last argument is the position of the entry in the native call and not the callback id:
    // the answer has id 1 but is fetched at position 0.
    const auto close = views.Callback<CloseEntry>(module, r, 0);
    const auto answer = views.Callback<GateEntry>(module, q, 0);
    // The close entry with the request's user data finds no callback under id 0.
    close(views.UserData(module, q));
    // The reverse mix-up: this entry looks for id 1, and the restricted popup's handler holds only
    // id 0.
    answer(1, 1, 1, views.UserData(module, r));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(answers, 0);
    // With the matching user data the same two entries work, so the zero counts above come from
    // the id lookup and not from dead entries.
    close(views.UserData(module, r));
    answer(1, 1, 1, views.UserData(module, q));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(module.ShowAgeLockPopup());
    restricted->Dispose();
    request->Dispose();
    module.Dispose();
}

// The constructor throws whatever it is given, so no Standin is prepared for this module. The
// message is compared in full because it names the directive that excludes the module.
TEST_F(AgeComplianceTest, TheFlowModuleAlwaysThrowsItsExclusionText) {
    try {
        Views::API::PrivacyAgeComplianceOverlord module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // FAIL records the failure and returns from the test; it is not an exception that the
        // handler below would catch.
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "The PrivacyAgeComplianceOverlord Module has been excluded from the build using the preprocessing "
                     "directive 'EXCLUDE_RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD' and cannot be instantiated.");
    }
}

TEST_F(AgeComplianceTest, ANullBlockThrowsTheModuleTextsAfterTheConfigIsFreed) {
    // Has to come before the constructor, since it makes the next instantiate call return no
    // module. The age module fails with a config to marshal and the views module fails without
    // one, so both ways through the constructor are covered.
    age.FailNextInstantiate();
    const Age::Data::PrivacyAgeComplianceConfig config{};
    try {
        Age::API::PrivacyAgeCompliance module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, &config);
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate PrivacyAgeCompliance Module.");
    }
    views.FailNextInstantiate();
    try {
        Views::API::PrivacyAgeComplianceViews module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate PrivacyAgeComplianceViews Module.");
    }
}

}  // namespace
