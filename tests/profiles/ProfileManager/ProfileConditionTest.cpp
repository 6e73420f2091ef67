/*
 * Checks how a device condition is decided, from one comparison up to groups of them. A
 * DeviceSpecsComparison names a fact, an operator and an operand, and Evaluate reads that fact
 * from the provider it is given, here a FakeDevice. A ProfileCondition joins the comparisons
 * inside a group with "and" and the groups with "or". Unsupported pairs of operator and fact,
 * unknown enum values and malformed patterns surface as exceptions and not as false.
 */
#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Performance/ProfileCondition/ProfileCondition.hpp>

#include "ProfileTestSupport.hpp"

namespace {

using namespace ProfileTests;
using Op = DeviceSpecsComparison::Comparison;
using Field = DeviceSpecField;

// One row of the table below. The name becomes the suffix of the generated test, so it must be
// unique in the table and made of characters googletest accepts in test names.
struct ComparisonCase {
    const char* name;
    DeviceSpecsComparison comparison;
    bool holds;
};

class ConditionComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ConditionComparison, ComparesTheDeviceFact) {
    // The facts are pinned here although FakeDevice has defaults, because the operands in the
    // table are chosen right at their edges: 4096 against 4096 and 4097, 300 against 300.5.
    FakeDevice device;
    device.deviceModel = "Galaxy S22";
    device.systemMemorySize = 4096;
    device.screenDpi = 300.0f;
    device.tier = ::Tier::Medium;
    EXPECT_EQ(GetParam().comparison.Evaluate(device), GetParam().holds);
}

// The ordinal row holds because "Galaxy S22" and "Galaxy T" first differ at 'S' against 'T', and
// 'S' sorts lower. The two tier rows belong together: with Medium, GreaterEqual 4 holds and
// Greater 4 fails, so Medium compares as exactly 4.
INSTANTIATE_TEST_SUITE_P(
    Facts, ConditionComparison,
    ::testing::Values(
        ComparisonCase{"ModelEqualIsCaseSensitive", {Field::DeviceModel, Op::Equal, std::string("galaxy s22")}, false},
        ComparisonCase{"ModelEqualIgnoreCase", {Field::DeviceModel, Op::EqualIgnoreCase, std::string("galaxy s22")},
                       true},
        ComparisonCase{"ModelEqual", {Field::DeviceModel, Op::Equal, std::string("Galaxy S22")}, true},
        ComparisonCase{"ModelOrdinalLess", {Field::DeviceModel, Op::Less, std::string("Galaxy T")}, true},
        ComparisonCase{"ModelRegexAnchored", {Field::DeviceModel, Op::Regex, std::string("^Galaxy")}, true},
        ComparisonCase{"ModelRegexCaseSensitive", {Field::DeviceModel, Op::Regex, std::string("^galaxy")}, false},
        ComparisonCase{"ModelRegexIgnoreCase", {Field::DeviceModel, Op::RegexIgnoreCase, std::string("^galaxy")},
                       true},
        ComparisonCase{"MemoryGreaterEqualExact", {Field::SystemMemorySize, Op::GreaterEqual, 4096}, true},
        ComparisonCase{"MemoryGreaterEqualOneMore", {Field::SystemMemorySize, Op::GreaterEqual, 4097}, false},
        ComparisonCase{"DpiLess", {Field::ScreenDpi, Op::Less, 300.5f}, true},
        ComparisonCase{"TierGreaterEqualMedium", {Field::DeviceTier, Op::GreaterEqual, 4}, true},
        ComparisonCase{"TierGreater", {Field::DeviceTier, Op::Greater, 4}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConditionTier, GreaterEqualMediumHoldsFromMediumUpAndFailsForNone) {
    const DeviceSpecsComparison comparison(Field::DeviceTier, Op::GreaterEqual, 4);
    FakeDevice device;
    for (const ::Tier tier : {::Tier::Medium, ::Tier::High, ::Tier::Ultra}) {
        device.tier = tier;
        EXPECT_TRUE(comparison.Evaluate(device));
    }
    // None must rank below Medium in the numeric comparison, so a device without a known tier does
    // not meet a minimum tier.
    device.tier = ::Tier::None;
    EXPECT_FALSE(comparison.Evaluate(device));
}

// Pairs a text operator with the message expected when it is applied to a numeric fact.
class ConditionTextOnlyOnNumbers : public ::testing::TestWithParam<std::tuple<Op, const char*>> {};

TEST_P(ConditionTextOnlyOnNumbers, IsNotImplementedWithItsMessage) {
    const auto [op, message] = GetParam();
    const DeviceSpecsComparison comparison(Field::GraphicsMemorySize, op, 1);
    // Caught by hand and not with EXPECT_THROW because the message is compared too. FAIL returns
    // from the test body when nothing is thrown.
    try {
        (void)comparison.Evaluate(FakeDevice());
        FAIL() << "no error";
    } catch (const Runtime::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConditionTextOnlyOnNumbers,
    ::testing::Values(std::make_tuple(Op::Regex, "Regex comparison only supported for strings"),
                      std::make_tuple(Op::RegexIgnoreCase, "Regex case insensitive comparison only supported for strings"),
                      std::make_tuple(Op::EqualIgnoreCase,
                                      "Case insensitive equality comparison only supported for strings")));

TEST(ConditionErrors, UnknownFieldOrComparisonIsOutOfRangeAndABadRegexReachesTheCaller) {
    const FakeDevice device;
    // The casts produce values outside the enums' named members, as damaged or newer data could.
    // Construction and evaluation share one expression, so the test does not fix which of them
    // throws.
    EXPECT_THROW((void)DeviceSpecsComparison(static_cast<Field>(42), Op::Equal, 1).Evaluate(device),
                 Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW((void)DeviceSpecsComparison(Field::DeviceModel, static_cast<Op>(9), std::string("x")).Evaluate(device),
                 Runtime::ArgumentOutOfRangeException);
    // The unclosed pattern must arrive as std::regex_error itself, neither wrapped nor turned into
    // a comparison that fails.
    EXPECT_THROW((void)DeviceSpecsComparison(Field::DeviceModel, Op::Regex, std::string("([")).Evaluate(device),
                 std::regex_error);
}

TEST(ConditionGroups, EmptyConditionAndEmptyGroupHold) {
    const FakeDevice device;
    ProfileCondition condition;
    // With no groups at all the condition holds, although a plain "or" over nothing would be
    // false; a profile without conditions therefore applies everywhere.
    EXPECT_TRUE(condition.Evaluate(device));
    // A group without comparisons has nothing that can fail, so it holds as well.
    condition.AddComparisonGroup({});
    EXPECT_TRUE(condition.Evaluate(device));
}

TEST(ConditionGroups, AGroupStopsAtItsFirstFailureAndTheNextGroupCanHold) {
    FakeDevice device;
    ProfileCondition condition;
    // 1 << 20 is 1048576, far above the fake's 4096, so the first comparison fails. The dpi test
    // would fail too (300 is not below 1), which means the result cannot reveal whether it ran;
    // the read count can.
    condition.AddComparisonGroup({{Field::SystemMemorySize, Op::Greater, 1 << 20}, {Field::ScreenDpi, Op::Less, 1.0f}});
    condition.AddComparisonGroup({{Field::DeviceModel, Op::Equal, std::string("Phone X")}});
    EXPECT_TRUE(condition.Evaluate(device));
    // One read for the failing memory test, none for the dpi after it, one for the model.
    EXPECT_EQ(device.reads, 2);
}

}  // namespace
