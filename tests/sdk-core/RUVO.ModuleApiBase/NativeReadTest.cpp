// Reading native memory back: records, arrays, strings and module blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace {

namespace M = Vesk::RUVO::ModuleApiBase::Marshaling;
using M::IntPtrExtensions;
using M::MemoryTransfer;

// Two 4-byte integers with no padding, so elements lie 8 bytes apart: in an array of three, the b
// of element 2 is at byte 2 * 8 + 4 = 20.
struct Pair {
    std::int32_t a;
    std::int32_t b;
};

TEST(MemoryTransfer, ReadOfAddressZeroIsANullReference) {
    EXPECT_THROW(MemoryTransfer::Read<Pair>(0), Runtime::NullReferenceException);
}

// Address 0 goes in on purpose. A plain Read of it throws, so an empty result shows that the count
// settles the matter before the address is used.
TEST(MemoryTransfer, ACountOfZeroOrLessReadsNothing) {
    EXPECT_TRUE(MemoryTransfer::ReadArray<Pair>(0, 0).empty());
    EXPECT_TRUE(MemoryTransfer::ReadArray<Pair>(0, -3).empty());
    EXPECT_TRUE(IntPtrExtensions::AsArray<Pair>(0, 0).empty());
    EXPECT_TRUE(IntPtrExtensions::AsStringArray(0, 0).empty());
}

TEST(MemoryTransfer, ThreeRecordsAreReadAtTheirStrides) {
    const Pair pairs[3] = {{1, 2}, {3, 4}, {5, 6}};
    const auto read = MemoryTransfer::ReadArray<Pair>(M::ToAddress(pairs), 3);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].b, 6);
    EXPECT_EQ(read[1].a, 3);
}

// AsArray and AsStringList are stricter than ReadArray, which takes -3 as nothing to read. The
// address is 0 here too, so a null address does not hide a bad length.
TEST(IntPtrExtensions, ANegativeLengthIsAnOverflow) {
    EXPECT_THROW(IntPtrExtensions::AsArray<std::uint8_t>(0, -1), Runtime::OverflowException);
    EXPECT_THROW(IntPtrExtensions::AsStringList(0, -1), Runtime::OverflowException);
}

struct NativeText {
    const char* name;
    std::string bytes;
    std::optional<std::string> expected;
};

class AsStringCases : public ::testing::TestWithParam<NativeText> {};

TEST_P(AsStringCases, DecodesValidUtf8AndGivesEmptyForTheRest) {
    // The terminator becomes part of the contents, so AsString has a zero to stop at. In the
    // CutAtZero case it stops at the earlier zero inside the bytes.
    const std::string bytes = GetParam().bytes + std::string(1, '\0');
    EXPECT_EQ(IntPtrExtensions::AsString(M::ToAddress(bytes.data())), GetParam().expected);
}

// Malformed text gives an empty string that is present, not nullopt. CutAtZero passes its length
// of 5, because building from the literal alone would stop at the inner zero. BadLead is split in
// two literals because b is a hex digit and would join the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, AsStringCases,
    ::testing::Values(NativeText{"Empty", "", std::string("")}, NativeText{"Ascii", "hello", std::string("hello")},
                      NativeText{"NonBmp", "\xF0\x9F\x98\x80", std::string("\xF0\x9F\x98\x80")},
                      NativeText{"CutAtZero", std::string("ab\0cd", 5), std::string("ab")},
                      NativeText{"BadLead", "a\xFF" "b", std::string("")},
                      NativeText{"LoneContinuation", "\x80", std::string("")},
                      NativeText{"Truncated", "\xE2\x82", std::string("")},
                      NativeText{"Overlong", "\xC0\xAF", std::string("")},
                      NativeText{"Surrogate", "\xED\xA0\x80", std::string("")},
                      NativeText{"AboveMax", "\xF4\x90\x80\x80", std::string("")}),
    [](const auto& info) { return std::string(info.param.name); });

// Absence is kept apart from bad text: address 0 gives nullopt, while undecodable bytes give an
// empty string.
TEST(IntPtrExtensions, AddressZeroIsNoTextAndNoStruct) {
    EXPECT_EQ(IntPtrExtensions::AsString(0), std::nullopt);
    EXPECT_FALSE(IntPtrExtensions::AsStruct<Pair>(0).has_value());
    EXPECT_FALSE(IntPtrExtensions::HasValue(0));
    const Pair pair{8, 9};
    const auto copy = IntPtrExtensions::AsStruct<Pair>(M::ToAddress(&pair));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->b, 9);
}

// A null entry keeps its place, so index 2 is still "z" and positions match the native array.
TEST(IntPtrExtensions, StringArraysKeepNullEntries) {
    const char* texts[3] = {"x", nullptr, "z"};
    const auto read = IntPtrExtensions::AsStringArray(M::ToAddress(texts), 3);
    EXPECT_EQ(read, (std::vector<std::optional<std::string>>{std::string("x"), std::nullopt, std::string("z")}));
}

// No expectation is stated: the test passes by not crashing, and a block left behind shows only
// under a leak checker.
TEST(IntPtrExtensions, FreeArrayWithANegativeLengthStillFreesTheBlock) {
    IntPtrExtensions::FreeArray<std::uint8_t>(0, 4);  // nothing for address 0
    void* block = std::malloc(8);
    IntPtrExtensions::FreeArray<std::uint8_t>(M::ToAddress(block), -1);  // LeakSanitizer sees a leak otherwise
}

// The string blocks and the array that holds them each come from malloc, so FreeStringArray has to
// release both levels. The two-byte texts stay unwritten because freeing does not read them.
TEST(IntPtrExtensions, FreeStringArraySkipsNullEntries) {
    IntPtrExtensions::FreeStringArray(0, 3);
    auto* block = static_cast<char**>(std::malloc(3 * sizeof(char*)));
    block[0] = static_cast<char*>(std::malloc(2));
    block[1] = nullptr;
    block[2] = static_cast<char*>(std::malloc(2));
    IntPtrExtensions::FreeStringArray(M::ToAddress(block), 3);
}

}  // namespace
