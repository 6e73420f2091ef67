// Writing a record with two nested lists of 100 elements into one native buffer and
// reading it back, against a hand-written memcpy of the same bytes in and out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordLists.hpp"

namespace {

namespace M = Vesk::RUVO::ModuleApiBase::Marshaling;

// Compares two ways of moving the same record through one block of native memory. Bundle and Item
// are the C++ side, and the two C structs are the layout in the buffer. MarshalingAllocMemory
// sizes all sections, allocates once, then writes a header whose pointers lead to the two arrays.
// GetInstance follows those pointers back into vectors, so it must run before the allocator is
// disposed. HandWrittenMemcpy builds the same header and arrays at fixed offsets.
struct Marshaling_C_API_Item {
    std::int64_t id;
    std::int64_t amount;
    std::int32_t kind;
    std::uint8_t owned;
};
// The fields take 8 + 8 + 4 + 1 = 21 bytes, and 8-byte alignment pads them to 24, so 100 items
// fill 2400 bytes.
static_assert(sizeof(Marshaling_C_API_Item) == 24);

struct Marshaling_C_API_Bundle {
    Marshaling_C_API_Item* items;
    std::int32_t itemsCount;
    std::int64_t* ids;
    std::int32_t idsCount;
};
// Each 4-byte count is padded to 8 beside an 8-byte pointer, which gives 2 * 16 = 32.
// HandWrittenMemcpy relies on this number for its literal offsets.
static_assert(sizeof(Marshaling_C_API_Bundle) == 32);

struct Item {
    std::int64_t id = 0;
    std::int64_t amount = 0;
    std::int32_t kind = 0;
    bool owned = false;

    struct Writer {
        // Borrowed, so a Writer must not outlive the Item that made it.
        const Item* source;
        // An Item has no nested lists or strings, so it asks for no buffer space beyond its own
        // struct.
        void CalculateMemory(M::MultiLevelStructAllocator&, bool) const {}
        void CopyMemory(const M::NativeAddress address, M::MultiLevelStructAllocator&) const {
            Marshaling_C_API_Item native;
            // Clears the padding after owned as well, so no leftover stack bytes are copied into
            // the buffer.
            std::memset(&native, 0, sizeof native);
            native.id = source->id;
            native.amount = source->amount;
            native.kind = source->kind;
            native.owned = source->owned ? 1 : 0;
            M::MemoryTransfer::Write(native, address);
        }
    };
    Writer MarshalingWriter() const { return Writer{this}; }
    static Item FromNative(const Marshaling_C_API_Item& native) {
        return Item{native.id, native.amount, native.kind, native.owned != 0};
    }
};

struct Bundle {
    std::vector<std::optional<Item>> items;
    std::vector<std::int64_t> ids;

    // Works in two passes: every section is declared before Alloc, and addresses are asked for
    // only after it. A new nested field needs a step in both passes.
    M::NativeAddress MarshalingAllocMemory(M::MultiLevelStructAllocator& allocator) const {
        allocator.CalculateBufferSection<Marshaling_C_API_Bundle>(this);
        M::CalculateRecordList<Marshaling_C_API_Item>(allocator, items);
        M::CalculateInt64List(allocator, ids);
        allocator.Alloc();
        Marshaling_C_API_Bundle native;
        std::memset(&native, 0, sizeof native);
        native.items = static_cast<Marshaling_C_API_Item*>(M::ToPointer(allocator.GetAddress(&items)));
        // Entries are optional, so the count comes from CountPresent and not from items.size(),
        // unlike ids below.
        native.itemsCount = M::CountPresent(items);
        native.ids = static_cast<std::int64_t*>(M::ToPointer(allocator.GetAddress(&ids)));
        native.idsCount = static_cast<std::int32_t>(ids.size());
        M::MemoryTransfer::Write(native, allocator.GetAddress(this));
        M::CopyRecordList<Marshaling_C_API_Item>(allocator, items);
        M::CopyInt64List(allocator, ids);
        // The address belongs to the allocator's buffer, so the caller must finish reading before
        // calling Dispose.
        return allocator.Address();
    }

    static Bundle GetInstance(const M::NativeAddress address) {
        const auto native = M::MemoryTransfer::Read<Marshaling_C_API_Bundle>(address);
        Bundle bundle;
        // FromNative turns each native struct into an Item. Every optional added here holds a
        // value, so a list read back has no empty entries.
        for (Item& item : M::ReadRecordList<Marshaling_C_API_Item>(M::ToAddress(native.items), native.itemsCount,
                                                                    "items", &Item::FromNative)) {
            bundle.items.emplace_back(item);
        }
        // The count read from the buffer goes through CheckedListCount before it is used as an
        // array length.
        bundle.ids = M::MemoryTransfer::ReadArray<std::int64_t>(M::ToAddress(native.ids),
                                                                M::CheckedListCount(native.idsCount, "ids"));
        return bundle;
    }
};

// For i = 3 this adds the item {3, 30, 3, false} and the id 1000003.
Bundle MakeBundle() {
    Bundle bundle;
    for (int i = 0; i < 100; ++i) {
        bundle.items.emplace_back(Item{i, i * 10, i % 7, i % 2 == 0});
        bundle.ids.push_back(1'000'000 + i);
    }
    return bundle;
}

void OneBufferWriteAndRead(benchmark::State& state) {
    const Bundle bundle = MakeBundle();
    for (auto _ : state) {
        // Created inside the loop, so sizing, allocation and release are all part of the measured
        // time.
        M::MultiLevelStructAllocator allocator;
        const M::NativeAddress address = bundle.MarshalingAllocMemory(allocator);
        Bundle back = Bundle::GetInstance(address);
        benchmark::DoNotOptimize(back.items.data());
        benchmark::DoNotOptimize(back.ids.data());
        // Comes after GetInstance, which reads from the buffer; back keeps its data in its own
        // vectors.
        allocator.Dispose();
    }
}
BENCHMARK(OneBufferWriteAndRead);

// The same bytes by hand: one malloc, the header and both arrays copied in, both arrays
// copied out into vectors of the same element types.
void HandWrittenMemcpy(benchmark::State& state) {
    const Bundle bundle = MakeBundle();
    // The conversion to native structs happens before the timed loop, which leaves only allocation
    // and copying to measure.
    std::vector<Marshaling_C_API_Item> items;
    for (const auto& item : bundle.items) {
        items.push_back(Marshaling_C_API_Item{item->id, item->amount, item->kind, static_cast<std::uint8_t>(item->owned)});
    }
    const std::size_t itemBytes = items.size() * sizeof(Marshaling_C_API_Item);
    const std::size_t idBytes = bundle.ids.size() * sizeof(std::int64_t);
    for (auto _ : state) {
        // 32 + 2400 + 800 = 3232 bytes for the header, items and ids.
        auto* buffer = static_cast<unsigned char*>(std::malloc(sizeof(Marshaling_C_API_Bundle) + itemBytes + idBytes));
        // The arrays start at offsets 32 and 2432, both multiples of 8, so their 64-bit fields
        // stay aligned. The literal 100s must match the size of MakeBundle's lists.
        Marshaling_C_API_Bundle header{reinterpret_cast<Marshaling_C_API_Item*>(buffer + 32), 100,
                                       reinterpret_cast<std::int64_t*>(buffer + 32 + itemBytes), 100};
        std::memcpy(buffer, &header, sizeof header);
        std::memcpy(buffer + 32, items.data(), itemBytes);
        std::memcpy(buffer + 32 + itemBytes, bundle.ids.data(), idBytes);
        // Makes the compiler treat the buffer as read and changed, so it cannot drop the copies in
        // or reuse their values for the copies out.
        benchmark::ClobberMemory();
        Marshaling_C_API_Bundle read;
        std::memcpy(&read, buffer, sizeof read);
        // The vector zero-fills its elements before memcpy overwrites them, and that fill is timed
        // too.
        std::vector<Marshaling_C_API_Item> itemsBack(static_cast<std::size_t>(read.itemsCount));
        std::memcpy(itemsBack.data(), read.items, itemBytes);
        std::vector<std::int64_t> idsBack(static_cast<std::size_t>(read.idsCount));
        std::memcpy(idsBack.data(), read.ids, idBytes);
        benchmark::DoNotOptimize(itemsBack.data());
        benchmark::DoNotOptimize(idsBack.data());
        std::free(buffer);
    }
}
BENCHMARK(HandWrittenMemcpy);

}  // namespace
