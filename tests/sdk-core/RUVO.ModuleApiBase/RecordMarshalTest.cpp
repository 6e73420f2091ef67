// The record pattern on a record that holds a list of records: sizing depth first,
// null elements left out, the list read back with its count checked.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordLists.hpp"

namespace {

namespace M = Vesk::RUVO::ModuleApiBase::Marshaling;

// The layout with 8-byte pointers: id at 0, code at 8, type at 16, uses at 24, own at 28, three
// bytes of padding, then three 8-byte times from 32, which makes 56.
struct Marshaling_C_API_Info {
    std::int64_t id;
    const char* code;
    const char* type;
    std::int32_t uses;
    std::uint8_t own;
    std::int64_t created;
    std::int64_t expires;
    std::int64_t redeemed;
};
// The offsets used in the tests below, such as 16 + 2 * 56, rest on this layout, so a change to it
// stops the build here first.
static_assert(sizeof(Marshaling_C_API_Info) == 56 && offsetof(Marshaling_C_API_Info, own) == 28 &&
              offsetof(Marshaling_C_API_Info, created) == 32);

// An 8-byte pointer, a 4-byte count and 4 bytes of padding make 16, so the records that follow in
// the buffer begin on an 8-byte boundary.
struct Marshaling_C_API_InfoList {
    Marshaling_C_API_Info* infos;
    std::int32_t infosCount;
};
static_assert(sizeof(Marshaling_C_API_InfoList) == 16);

// A record written the way every SDK record is.
struct Info {
    std::int64_t id = 0;
    std::optional<std::string> code;
    std::int32_t uses = 0;
    bool own = false;

    // Borrows the record through a raw pointer, so the Info must outlive its Writer.
    // CalculateMemory reserves nothing because the record holds no nested records, and its text
    // goes into a block of its own through StringToPtr.
    struct Writer {
        const Info* source;
        void CalculateMemory(M::MultiLevelStructAllocator&, bool) const {}
        void CopyMemory(const M::NativeAddress address, M::MultiLevelStructAllocator& allocator) const {
            Marshaling_C_API_Info native;
            // Clears the padding as well as type, created, expires and redeemed, which Info does
            // not carry. Without it the image would hold indeterminate bytes.
            std::memset(&native, 0, sizeof native);
            native.id = source->id;
            native.code = static_cast<const char*>(M::ToPointer(allocator.StringToPtr(source->code)));
            native.uses = source->uses;
            native.own = M::BlittableBoolean(source->own).byteValue;
            M::MemoryTransfer::Write(native, address);
        }
    };
    Writer MarshalingWriter() const { return Writer{this}; }

    // Takes over only the fields Info has. AsString turns a null code back into nullopt, so an
    // absent code survives the round trip.
    static Info FromNative(const Marshaling_C_API_Info& native) {
        return Info{native.id, M::IntPtrExtensions::AsString(M::ToAddress(native.code)), native.uses,
                    M::BlittableBoolean::FromByte(native.own).Value()};
    }
    bool operator==(const Info&) const = default;
};

struct InfoList {
    std::vector<std::optional<Info>> infos;

    // Works in two passes. Every section is reserved first, then Alloc creates one buffer, and
    // only then can GetAddress tell where a section lies. Sections are keyed by the address of
    // their source object, here this and &infos, so the list must not move or change in between.
    // Three elements need 16 + 3 * 56 = 184 bytes.
    M::NativeAddress MarshalingAllocMemory(M::MultiLevelStructAllocator& allocator) const {
        allocator.CalculateBufferSection<Marshaling_C_API_InfoList>(this);
        M::CalculateRecordList<Marshaling_C_API_Info>(allocator, infos);
        allocator.Alloc();
        Marshaling_C_API_InfoList native;
        std::memset(&native, 0, sizeof native);
        native.infos = static_cast<Marshaling_C_API_Info*>(M::ToPointer(allocator.GetAddress(&infos)));
        // Counts the elements that are present, not the size of the vector, because CopyRecordList
        // leaves null ones out. With the vector's size the reader would run past the last record
        // written.
        native.infosCount = M::CountPresent(infos);
        M::MemoryTransfer::Write(native, allocator.GetAddress(this));
        M::CopyRecordList<Marshaling_C_API_Info>(allocator, infos);
        return allocator.Address();
    }

    // Each element read back is present, since nulls were dropped on writing. A list with nulls
    // therefore comes back shorter than it went in.
    static InfoList GetInstance(const M::NativeAddress address) {
        const auto native = M::MemoryTransfer::Read<Marshaling_C_API_InfoList>(address);
        InfoList list;
        for (Info& info : M::ReadRecordList<Marshaling_C_API_Info>(M::ToAddress(native.infos), native.infosCount,
                                                                    "infos", &Info::FromNative)) {
            list.infos.emplace_back(std::move(info));
        }
        return list;
    }
};

TEST(RecordMarshal, AListOfThreeIsOneBufferOf184BytesWithTheElementsAtSixteen) {
    const InfoList list{{Info{1, std::string("A"), 2, true}, Info{2, std::nullopt, 0, false}, Info{3, std::string("C"), 9, false}}};
    M::MultiLevelStructAllocator allocator;
    const M::NativeAddress address = list.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 184);
    const auto native = M::MemoryTransfer::Read<Marshaling_C_API_InfoList>(address);
    // The list's own 16 bytes come first and the records follow directly after them.
    EXPECT_EQ(M::ToAddress(native.infos), address + 16);
    EXPECT_EQ(native.infosCount, 3);
    const auto third = M::MemoryTransfer::Read<Marshaling_C_API_Info>(address + 16 + 2 * 56);
    EXPECT_EQ(third.id, 3);
    EXPECT_STREQ(third.code, "C");
    // The string blocks lie outside the buffer.
    EXPECT_TRUE(M::ToAddress(third.code) < address || M::ToAddress(third.code) >= address + 184);
    EXPECT_EQ(InfoList::GetInstance(address).infos, list.infos);
}

TEST(RecordMarshal, NullElementsAreLeftOutAndTheCountSaysHowManyWereWritten) {
    const InfoList list{{std::nullopt, Info{5, std::string("x"), 1, false}, std::nullopt}};
    M::MultiLevelStructAllocator allocator;
    const M::NativeAddress address = list.MarshalingAllocMemory(allocator);
    // The two null elements take no space: one list header and a single record.
    EXPECT_EQ(allocator.BufferSize(), 16 + 56);
    const InfoList back = InfoList::GetInstance(address);
    ASSERT_EQ(back.infos.size(), 1u);
    EXPECT_EQ(back.infos[0]->id, 5);
}

TEST(RecordMarshal, AnEmptyListIsWrittenWithCountZero) {
    const InfoList list;
    M::MultiLevelStructAllocator allocator;
    const M::NativeAddress address = list.MarshalingAllocMemory(allocator);
    EXPECT_EQ(M::MemoryTransfer::Read<Marshaling_C_API_InfoList>(address).infosCount, 0);
    EXPECT_TRUE(InfoList::GetInstance(address).infos.empty());
}

// The pointer is null as well, yet the error is about the count, so the count is checked before
// the records are read.
TEST(RecordMarshal, ANegativeNativeCountIsRefusedWithTheFieldName) {
    const Marshaling_C_API_InfoList native{nullptr, -1};
    try {
        InfoList::GetInstance(M::ToAddress(&native));
        FAIL() << "expected IndexOutOfRangeException";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        // The upper limit in the text is the largest 32-bit signed integer.
        EXPECT_STREQ(error.what(), "Array infos length is out of range. Length: -1, max length: 2147483647");
    }
}

}  // namespace
