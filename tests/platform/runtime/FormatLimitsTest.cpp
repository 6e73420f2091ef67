// Precisions are capped as widths are: a huge one is a FormatException, at once, instead
// of a string of a gigabyte.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Exceptions.hpp"
#include "Runtime/Format.hpp"

namespace {

class HugePrecisionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HugePrecisionTest, IsRefused) {
    EXPECT_THROW(Runtime::Format(GetParam(), 1.5, 7), Runtime::FormatException) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Formats, HugePrecisionTest,
                         ::testing::Values("{0:F999999999}", "{0:E999999999}", "{0:N1000001}", "{1:D999999999}",
                                           "{1:X999999999}", "{0:G999999999}", "{0:P999999999}", "{0:C999999999}"));

TEST(FormatLimitsTest, PrecisionsUpToTheCapStillFormat) {
    EXPECT_EQ(Runtime::Format("{0:F1000}", 1.5).size(), 1002u);
    EXPECT_EQ(Runtime::Format("{0:D1000}", 7).size(), 1000u);
}

}  // namespace
