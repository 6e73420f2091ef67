/*
 * Pins down the value semantics of single parameters, without components or a manager around them.
 * Limits belong to the typed SetValue: construction, Override and copying from another parameter
 * bypass them. Several checks cast to the untyped ProfileParameter base on purpose, because the
 * overload chosen there compares classes or checks the value type at run time. Curve parameters
 * are the special case, as they copy keys into their own curve instead of sharing a pointer.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Performance/ProfileParameters.hpp>

namespace {

using namespace Vesk::Performance;

class ProfileParameterHash : public ::testing::TestWithParam<std::tuple<bool, bool, std::int32_t>> {};

// The flag goes in first: 17 * 23 + 0 = 391, or 392 when set. A default value such as false adds
// no further step, while true gives 391 * 23 + 1 = 8994 or 392 * 23 + 1 = 9017.
TEST_P(ProfileParameterHash, DefaultValueAddsOnlyTheFlag) {
    const auto [value, overrideState, hash] = GetParam();
    EXPECT_EQ(BoolParameter(value, overrideState).GetHashCode(), hash);
}

INSTANTIATE_TEST_SUITE_P(BoolValuesAndFlags, ProfileParameterHash,
                         ::testing::Values(std::make_tuple(false, false, 391), std::make_tuple(false, true, 392),
                                           std::make_tuple(true, false, 8994), std::make_tuple(true, true, 9017)));

TEST(ProfileParameterLimits, ClampedValueSurvivesUntilAWrite) {
    // The initial 2 lies above the maximum of 1 and is kept as given; the limits take effect with
    // the first SetValue.
    ClampedFloatParameter parameter(2.0f, 0.0f, 1.0f);
    EXPECT_EQ(parameter.Value(), 2.0f);
    parameter.SetValue(1.5f);
    EXPECT_EQ(parameter.Value(), 1.0f);
    parameter.SetValue(-1.0f);
    EXPECT_EQ(parameter.Value(), 0.0f);

    // Override stores the value as it is and sets the flag, so 5 gets past the limit of 1.
    parameter.Override(5.0f);
    EXPECT_EQ(parameter.Value(), 5.0f);
    EXPECT_TRUE(parameter.OverrideState());

    ClampedFloatParameter other(0.5f, 0.0f, 1.0f);
    // The cast selects the overload that copies from another parameter, which takes the 5 without
    // clamping.
    other.SetValue(static_cast<const ProfileParameter<>&>(FloatParameter(5.0f)));
    EXPECT_EQ(other.Value(), 5.0f);
}

TEST(ProfileParameterLimits, CrossedClampedLimitsTestTheMinimumFirst) {
    // The minimum 10 lies above the maximum 5. 7 is below 10 and becomes 10 without a second test
    // against 5; 12 passes the minimum and is cut to 5.
    ClampedIntParameter parameter(0, 10, 5);
    parameter.SetValue(7);
    EXPECT_EQ(parameter.Value(), 10);
    parameter.SetValue(12);
    EXPECT_EQ(parameter.Value(), 5);
}

TEST(ProfileParameterLimits, FloatRangeLimitsEachEndOnItsOwn) {
    FloatRangeParameter range(glm::vec2(0.5f, 0.5f), 0.0f, 1.0f);
    range.SetValue(glm::vec2(-1.0f, 2.0f));
    EXPECT_EQ(range.Value(), glm::vec2(0.0f, 1.0f));
    // Both ends lie within 0 to 1, so they stay as they are; a range whose start exceeds its end
    // is not reordered.
    range.SetValue(glm::vec2(0.8f, 0.2f));
    EXPECT_EQ(range.Value(), glm::vec2(0.8f, 0.2f));
}

TEST(ProfileParameterClone, IsAPlainParameterWithoutLimits) {
    const ClampedFloatParameter clamped(0.5f, 0.0f, 1.0f, true);
    const std::unique_ptr<ProfileParameter<>> clone = clamped.Clone();
    auto* const plain = dynamic_cast<ProfileParameter<float>*>(clone.get());
    ASSERT_NE(plain, nullptr);
    // The dynamic_cast would also accept a clamped subclass, so the exact class is checked as
    // well. This is why 5 can be stored below.
    EXPECT_EQ(typeid(*clone), typeid(ProfileParameter<float>));
    EXPECT_TRUE(plain->OverrideState());
    plain->SetValue(5.0f);
    EXPECT_EQ(plain->Value(), 5.0f);
}

TEST(ProfileParameterEquality, ComparesValuesAndExactClassesNotFlags) {
    const FloatParameter a(1.0f, false);
    const FloatParameter b(1.0f, true);
    const MinFloatParameter min(1.0f, 0.0f);
    EXPECT_TRUE(a.Equals(static_cast<const ProfileParameter<>*>(&b)));
    // The typed overload compares values alone, so a subclass with the value 1 is equal; the
    // untyped one on the next line also demands the same class.
    EXPECT_TRUE(a.Equals(static_cast<const ProfileParameter<float>*>(&min)));
    EXPECT_FALSE(a.Equals(static_cast<const ProfileParameter<>*>(&min)));
    EXPECT_FALSE(a.Equals(static_cast<const ProfileParameter<>*>(nullptr)));
    EXPECT_TRUE(a == 1.0f);
    // A null material does not equal even another null.
    EXPECT_FALSE(MaterialParameter(nullptr) == std::shared_ptr<Engine::Material>());
}

TEST(ProfileParameterTypes, AnotherValueTypeIsAnInvalidCast) {
    FloatParameter number(1.0f);
    const IntParameter whole(2);
    // No numeric conversion takes place: an int parameter cannot be assigned to a float one, nor
    // can a float be read as an int.
    EXPECT_THROW(number.SetValue(static_cast<const ProfileParameter<>&>(whole)), Runtime::InvalidCastException);
    EXPECT_THROW((void)static_cast<const ProfileParameter<>&>(number).GetValue<std::int32_t>(),
                 Runtime::InvalidCastException);
    EXPECT_EQ(static_cast<const ProfileParameter<>&>(number).GetValue<float>(), 1.0f);
}

TEST(ProfileParameterText, ShowsValueAndFlag) {
    EXPECT_EQ(BoolParameter(true, true).ToString(), "True (True)");
    EXPECT_EQ(IntParameter(42).ToString(), "42 (False)");
}

TEST(KeyframeCurveParameterTest, SetValueAndCloneCopyTheKeysInsteadOfSharingTheCurve) {
    auto source = std::make_shared<Engine::AnimationCurve>(Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    const KeyframeCurveParameter from(source, true);
    KeyframeCurveParameter to(std::make_shared<Engine::AnimationCurve>());
    const std::shared_ptr<Engine::AnimationCurve> ownCurve = to.Value();
    to.SetValue(static_cast<const ProfileParameter<>&>(from));
    // The target keeps its own curve object, so code already holding that pointer sees the new
    // keys.
    EXPECT_EQ(to.Value(), ownCurve);
    EXPECT_EQ(to.Value()->length(), 2);
    // Gives the source a third key after the copy; the target must stay at two.
    source->AddKey(0.5f, 9.0f);
    EXPECT_EQ(to.Value()->length(), 2);

    const std::unique_ptr<ProfileParameter<>> clone = from.Clone();
    const auto& cloned = dynamic_cast<const KeyframeCurveParameter&>(*clone);
    EXPECT_NE(cloned.Value(), source);
    // Three keys, because the clone was taken after the key was added.
    EXPECT_EQ(cloned.Value()->length(), 3);
}

}  // namespace
