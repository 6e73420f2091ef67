// One-byte booleans, owned native blocks and identity keys.
#include <gtest/gtest.h>

#include <cstring>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"
#include "Vesk/RUVO/ModuleApiBase/Helpers/ObjectReferenceEqualityComparer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"

namespace {

using Vesk::RUVO::ModuleApiBase::Helpers::AutoAllocHGlobal;
using Vesk::RUVO::ModuleApiBase::Helpers::ObjectReferenceEqualityComparer;
using Vesk::RUVO::ModuleApiBase::Marshaling::BlittableBoolean;

class BlittableBooleanBytes : public ::testing::TestWithParam<std::pair<std::uint8_t, bool>> {};

TEST_P(BlittableBooleanBytes, AnyNonZeroByteReadsAsTrue) {
    const auto [byte, expected] = GetParam();
    BlittableBoolean value;
    // Copying the raw byte goes round the constructors and SetValue, which would turn true into 1,
    // so a 2 or 255 really reaches Value().
    std::memcpy(&value, &byte, 1);
    EXPECT_EQ(value.Value(), expected);
    EXPECT_EQ(static_cast<bool>(value), expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, BlittableBooleanBytes,
                         ::testing::Values(std::pair<std::uint8_t, bool>{0, false}, std::pair<std::uint8_t, bool>{1, true},
                                           std::pair<std::uint8_t, bool>{2, true},
                                           std::pair<std::uint8_t, bool>{255, true}));

TEST(BlittableBoolean, TrueIsWrittenAsOneAndRoundTrips) {
    // Starting from 255 makes the check meaningful: that byte already reads as true, so a setter
    // that left it alone would fail the comparison with 1.
    BlittableBoolean value = BlittableBoolean::FromByte(255);
    value.SetValue(true);
    EXPECT_EQ(value.byteValue, 1);
    const BlittableBoolean converted = true;
    EXPECT_EQ(converted.byteValue, 1);
    EXPECT_TRUE(static_cast<bool>(converted));
    EXPECT_EQ(BlittableBoolean(false).byteValue, 0);
}

TEST(AutoAllocHGlobal, DisposeTwiceReleasesOnceAndNullsThePointer) {
    AutoAllocHGlobal block(16);
    ASSERT_NE(block.Ptr(), nullptr);
    // Writing all 16 bytes proves that the whole requested size is usable; a shorter block would
    // show under ASan.
    std::memset(block.Ptr(), 0xAB, 16);
    block.Dispose();
    EXPECT_EQ(block.Ptr(), nullptr);
    block.Dispose();  // ASan reports a double free if this released again
    EXPECT_EQ(block.Ptr(), nullptr);
}

// The C standard lets malloc(0) return null, so a non-null pointer for size zero is a promise of
// this class and not of the allocator.
TEST(AutoAllocHGlobal, SizeZeroStillOwnsABlock) {
    AutoAllocHGlobal block(0);
    EXPECT_NE(static_cast<void*>(block), nullptr);
}

TEST(AutoAllocHGlobal, NegativeSizeIsRefused) {
    EXPECT_THROW(AutoAllocHGlobal(-1), Runtime::ArgumentOutOfRangeException);
}

// Equality by value, so that ASSERT_EQ can prove the two records alike before the comparer tells
// them apart by address.
struct ValueRecord {
    int value = 0;
    bool operator==(const ValueRecord&) const = default;
};

TEST(ObjectReferenceEqualityComparer, EqualContentsAreDifferentKeys) {
    const ValueRecord a{7};
    const ValueRecord b{7};
    ASSERT_EQ(a, b);
    const auto& comparer = ObjectReferenceEqualityComparer::Instance();
    EXPECT_FALSE(comparer.Equals(&a, &b));
    EXPECT_TRUE(comparer.Equals(&a, &a));
    EXPECT_TRUE(comparer.Equals(nullptr, nullptr));
    // Only the same object hashed twice is compared. Different objects may share a hash, so
    // nothing is asked of a and b here.
    EXPECT_EQ(comparer.GetHashCode(&a), comparer.GetHashCode(&a));
}

}  // namespace
