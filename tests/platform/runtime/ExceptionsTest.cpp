/*
 * Pins the message and parameter name an argument exception carries, and the long and short names
 * reported for types with and without a registered name.
 */
#include <gtest/gtest.h>

#include "Runtime/Exceptions.hpp"
#include "Runtime/TypeName.hpp"

namespace Sample {
struct Registered {};
struct Unregistered {};
}  // namespace Sample
RUNTIME_TYPE_NAME(Sample::Registered, "Shop.Basket");

TEST(Exceptions, WhatIsTheExactTextAndParamNameIsKept) {
    try {
        // Caught below through its base class, so both values must survive that view of the
        // object.
        throw Runtime::ArgumentNullException("Value cannot be null.", "key");
    } catch (const Runtime::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Value cannot be null.");
        EXPECT_EQ(e.ParamName(), "key");
    }
}

TEST(TypeName, RegisteredAndFallbackNames) {
    EXPECT_EQ(Runtime::TypeName<Sample::Registered>(), "Shop.Basket");
    // The short name is what follows the last dot, so Shop.Basket gives Basket.
    EXPECT_EQ(Runtime::ShortTypeName<Sample::Registered>(), "Basket");
    EXPECT_EQ(Runtime::TypeName<Sample::Unregistered>(), "Sample.Unregistered");
    EXPECT_EQ(Runtime::ShortTypeName<Sample::Unregistered>(), "Unregistered");
}
