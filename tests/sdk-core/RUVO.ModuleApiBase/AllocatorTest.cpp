// The one-buffer layout: sections back to back with no alignment, strings in blocks of
// their own, one Dispose for everything. Run under ASan, which sees any leak or double free.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/ArrayExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace {

namespace M = Vesk::RUVO::ModuleApiBase::Marshaling;
using M::MultiLevelStructAllocator;

// One byte long, so that whatever follows it in a packed buffer lands on an odd offset.
struct OneByte {
    std::uint8_t flag;
};
// An 8-byte pointer and a 4-byte count, padded by the compiler to 16 because the pointer needs
// 8-byte alignment.
struct Sixteen {
    void* items;
    std::int32_t itemsCount;
};
struct FiftySix {
    std::int64_t words[7];
};
// The offsets and totals expected below are sums of these three sizes, so a platform with other
// sizes should fail here and not in the middle of a test.
static_assert(sizeof(OneByte) == 1 && sizeof(Sixteen) == 16 && sizeof(FiftySix) == 56);

// The two underlying types differ on purpose: SizeOf accepts both enums, while Write takes the
// 4-byte one and refuses the 1-byte one.
enum class Small : std::int8_t { A = 1 };
enum class Normal : std::int32_t { A = 1, B = 0x01020304 };

TEST(Allocator, ASectionAfterAOneByteRecordStartsAtOffsetOne) {
    MultiLevelStructAllocator allocator;
    const OneByte first{};
    const Sixteen second{};
    // Sizing comes first and Alloc after it: each call reserves the next section under the
    // object's address, and only Alloc turns the offsets into real memory.
    allocator.CalculateBufferSection<OneByte>(&first);
    allocator.CalculateBufferSection<Sixteen>(&second);
    // 1 + 16 with nothing in between. Aligning the second section to 8 would have given 24.
    EXPECT_EQ(allocator.BufferSize(), 17);
    allocator.Alloc();
    EXPECT_EQ(allocator.GetAddress(&second) - allocator.Address(), 1);
    // Writing at the odd offset goes through memcpy: UBSan sees no misaligned access.
    M::MemoryTransfer::Write(Sixteen{nullptr, 3}, allocator.GetAddress(&second));
    EXPECT_EQ(M::MemoryTransfer::Read<Sixteen>(allocator.GetAddress(&second)).itemsCount, 3);
}

TEST(Allocator, TheRecordWithAListOfThreeTakes184Bytes) {
    MultiLevelStructAllocator allocator;
    const Sixteen list{};
    const std::vector<FiftySix> elements(3);
    allocator.CalculateBufferSection<Sixteen>(&list);
    // The key is the address of the vector object, not of its first element, and the count is
    // passed separately. The same key has to be used for the lookups below.
    allocator.CalculateBufferSectionForArray<FiftySix>(&elements, 3);
    // 16 for the record and 3 * 56 = 168 for the elements.
    EXPECT_EQ(allocator.BufferSize(), 184);
    allocator.Alloc();
    EXPECT_EQ(allocator.GetAddress(&list), allocator.Address());
    EXPECT_EQ(allocator.GetAddress(&elements), allocator.Address() + 16);
    for (int i = 0; i < 3; ++i) {
        // Elements lie one struct size apart: index 2 is at 16 + 112 = 128 and ends at 184, the
        // end of the buffer.
        EXPECT_EQ(allocator.GetAddressInArray<FiftySix>(&elements, i), allocator.Address() + 16 + 56 * i);
    }
}

TEST(Allocator, SizingAnObjectTwiceMovesItsOffsetAndCountsBoth) {
    MultiLevelStructAllocator allocator;
    const FiftySix record{};
    allocator.CalculateBufferSection<FiftySix>(&record);
    // The second call appends another 56 bytes and replaces the stored offset 0 with 56. The first
    // section stays in the buffer but can no longer be looked up, so a writer should size each
    // object once.
    allocator.CalculateBufferSection<FiftySix>(&record);
    EXPECT_EQ(allocator.BufferSize(), 112);
    allocator.Alloc();
    EXPECT_EQ(allocator.GetAddress(&record), allocator.Address() + 56);
}

TEST(Allocator, EqualContentsGetTwoSections) {
    MultiLevelStructAllocator allocator;
    const FiftySix a{};
    const FiftySix b{};
    allocator.CalculateBufferSection<FiftySix>(&a);
    allocator.CalculateBufferSection<FiftySix>(&b);
    allocator.Alloc();
    // Sections are found by object address and not by value, so two records with the same contents
    // do not share one.
    EXPECT_EQ(allocator.GetAddress(&b) - allocator.GetAddress(&a), 56);
}

TEST(Allocator, AnEmptyListStillGetsAnOffset) {
    MultiLevelStructAllocator allocator;
    const Sixteen record{};
    const std::vector<FiftySix> empty;
    allocator.CalculateBufferSection<Sixteen>(&record);
    allocator.CalculateBufferSectionForArray<FiftySix>(&empty, 0);
    allocator.Alloc();
    // The offset equals the buffer size of 16, so the address is one past the end: valid to store
    // beside a count of 0, but not to read from.
    EXPECT_EQ(allocator.GetAddress(&empty), allocator.Address() + 16);
}

TEST(Allocator, AnObjectNeverSizedIsAKeyNotFoundError) {
    MultiLevelStructAllocator allocator;
    const FiftySix stranger{};
    // Alloc runs even though nothing was sized, so the exception is about the unknown object and
    // not about a missing buffer.
    allocator.Alloc();
    EXPECT_THROW(allocator.GetAddress(&stranger), Runtime::KeyNotFoundException);
}

TEST(Allocator, ALayoutPastTwoGigabytesIsRefusedWhileSizing) {
    MultiLevelStructAllocator allocator;
    const std::vector<FiftySix> huge;
    // 40,000,000 * 56 is 2,240,000,000, above the signed 32-bit limit of 2,147,483,647. The vector
    // itself is empty: sizing uses only the count passed in, so the test needs no large memory.
    EXPECT_THROW(allocator.CalculateBufferSectionForArray<FiftySix>(&huge, 40'000'000), Runtime::OverflowException);
}

TEST(Allocator, NullAndEmptyStrings) {
    MultiLevelStructAllocator allocator;
    EXPECT_EQ(allocator.StringToPtr(std::nullopt), 0);
    const M::NativeAddress empty = allocator.StringToPtr(std::string());
    // An empty string needs a block of its own for the zero byte. Address 0 is reserved for null,
    // and this difference is what lets AsString return "" here instead of nullopt.
    ASSERT_NE(empty, 0);
    EXPECT_EQ(*static_cast<const char*>(M::ToPointer(empty)), '\0');
    EXPECT_EQ(M::IntPtrExtensions::AsString(empty), std::optional<std::string>(""));
    allocator.Dispose();  // skips the null entry, frees the empty block
}

struct Encoded {
    std::string text;
    std::size_t bytes;  // without the zero byte
};

class AllocatorStrings : public ::testing::TestWithParam<Encoded> {};

TEST_P(AllocatorStrings, AreUtf8WithOneZeroByte) {
    MultiLevelStructAllocator allocator;
    const M::NativeAddress address = allocator.StringToPtr(GetParam().text);
    const auto* bytes = static_cast<const char*>(M::ToPointer(address));
    // strlen stops at the first zero byte, so this checks the terminator together with the encoded
    // length.
    EXPECT_EQ(std::strlen(bytes), GetParam().bytes);
}

// The last text has an explicit length of 5, because building it from the literal alone would
// already stop at the inner zero. A native reader sees only the 2 bytes before that zero.
INSTANTIATE_TEST_SUITE_P(Texts, AllocatorStrings,
                         ::testing::Values(Encoded{"abc", 3}, Encoded{"\xC3\xA9", 2},
                                           Encoded{"\xF0\x9F\x98\x80", 4},  // U+1F600, outside the BMP
                                           Encoded{std::string("ab\0cd", 5), 2}));

TEST(Allocator, DisposeTwiceAndWithoutAllocReleaseEverythingOnce) {
    MultiLevelStructAllocator allocator;
    allocator.StringToPtr(std::string("one"));
    allocator.StringToPtr(std::nullopt);
    allocator.Dispose();  // no buffer yet: only the string goes
    EXPECT_EQ(allocator.Address(), 0);
    // The second Dispose must find nothing left to free; a string block still on the list would be
    // freed twice.
    allocator.Dispose();
    MultiLevelStructAllocator second;
    const FiftySix record{};
    second.CalculateBufferSection<FiftySix>(&record);
    second.Alloc();
    second.Dispose();
    // Address goes back to 0 once the buffer is freed, so the Dispose that follows has no stale
    // pointer to release.
    EXPECT_EQ(second.Address(), 0);
    second.Dispose();
}

TEST(MemoryTransfer, EnumSizesAndWrites) {
    EXPECT_EQ(M::MemoryTransfer::SizeOf<Small>(), 1);
    EXPECT_EQ(M::MemoryTransfer::SizeOf<Normal>(), 4);
    std::int64_t slot = 0;
    M::MemoryTransfer::Write(Normal::B, M::ToAddress(&slot));
    // The comparison relies on little-endian order, where the first four bytes of the slot are its
    // low half.
    EXPECT_EQ(slot, 0x01020304);  // 4 bytes, the upper ones untouched
    std::uint8_t byte = 0;
    EXPECT_THROW(M::MemoryTransfer::Write(Small::A, M::ToAddress(&byte)), Runtime::InvalidCastException);
    // The byte is still 0, so the type is refused before anything is written.
    EXPECT_EQ(byte, 0);
}

TEST(ArrayExtensions, NullEmptyAndStringArrays) {
    EXPECT_EQ(M::ArrayExtensions::MarshalingAllocMemoryForPrimitiveArray<std::uint8_t>(nullptr), 0);
    const std::vector<std::uint8_t> none;
    const M::NativeAddress empty = M::ArrayExtensions::MarshalingAllocMemoryForPrimitiveArray(&none);
    // An empty array still gets an address, and that address has to be freed like any other. Only
    // a null vector gives 0.
    EXPECT_NE(empty, 0);
    M::IntPtrExtensions::FreeArray<std::uint8_t>(empty, 0);

    // One text, one null and one empty string: the null becomes address 0 inside the array, while
    // the empty string gets a real block, so the two stay distinct when read back.
    const std::vector<std::optional<std::string>> texts{std::string("a"), std::nullopt, std::string("")};
    const M::NativeAddress block = M::ArrayExtensions::MarshalingAllocMemoryForStringArray(&texts);
    const auto addresses = M::IntPtrExtensions::AsArray<M::NativeAddress>(block, 3);
    EXPECT_NE(addresses[0], 0);
    EXPECT_EQ(addresses[1], 0);
    EXPECT_EQ(M::IntPtrExtensions::AsStringArray(block, 3), texts);
    // The native array does not carry its length, so the caller has to pass the same count for
    // reading and for freeing.
    M::IntPtrExtensions::FreeStringArray(block, 3);  // ASan: all three blocks and the array go
}

}  // namespace
