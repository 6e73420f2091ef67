/*
 * Tests the analytics module in a build that leaves it out: constructing it throws a fixed text,
 * while its event parameter type still works. Parameters are compared and hashed by value, then an
 * array of them is laid out in native memory and read back as C structs.
 */
#include <gmock/gmock.h>

#include <Vesk/RUVO/FirebaseAnalytics/API/FirebaseAnalytics.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp>

#include <cstring>

namespace {

using Vesk::RUVO::FirebaseAnalytics::API::FirebaseAnalytics;
using Vesk::RUVO::FirebaseAnalytics::Data::FirebaseAnalyticsEventParameter;

TEST(FirebaseAnalyticsTest, ConstructionAlwaysThrowsTheExclusionText) {
    EXPECT_THAT([] { FirebaseAnalytics module(nullptr, nullptr); },
                ::testing::ThrowsMessage<std::exception>(::testing::StrEq(
                    "The FirebaseAnalytics Module has been excluded from the build using the preprocessing directive "
                    "'EXCLUDE_RUVO_FIREBASE_ANALYTICS' and cannot be instantiated.")));
}

TEST(FirebaseAnalyticsTest, ParametersCompareTheirTextsAndLayOutAsTwoPointersEach) {
    const FirebaseAnalyticsEventParameter a("level", "7");
    EXPECT_EQ(a, FirebaseAnalyticsEventParameter("level", "7"));
    EXPECT_EQ(a.GetHashCode(), FirebaseAnalyticsEventParameter("level", "7").GetHashCode());
    // A missing value is not equal to a present one.
    EXPECT_NE(a, FirebaseAnalyticsEventParameter("level", std::nullopt));
    EXPECT_EQ(FirebaseAnalyticsEventParameter().GetHashCode(), 2);

    // The allocator stays in scope until the last read through natives below.
    Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator allocator;
    const std::vector<FirebaseAnalyticsEventParameter> array = {a, FirebaseAnalyticsEventParameter("k", std::nullopt)};
    const auto address =
        Vesk::RUVO::FirebaseAnalytics::Data::MarshalingFirebaseAnalyticsEventParameterExtension::MarshalingAllocMemory(
            array, allocator);
    // The result is one address for the whole array; the structs lie side by side, so natives[1]
    // is the second parameter.
    const auto* natives =
        reinterpret_cast<const Vesk::RUVO::FirebaseAnalytics::Data::Marshaling_C_API_FirebaseAnalyticsEventParameter*>(
            address);
    EXPECT_STREQ(natives[0].key, "level");
    EXPECT_STREQ(natives[0].value, "7");
    EXPECT_STREQ(natives[1].key, "k");
    // A missing value becomes a null pointer, not an empty text, so native code can tell the two
    // apart.
    EXPECT_EQ(natives[1].value, nullptr);
    // Were one buffer reused for both keys, both pointers would show the text written last.
    EXPECT_NE(static_cast<const void*>(natives[0].key), static_cast<const void*>(natives[1].key));
}

}  // namespace
