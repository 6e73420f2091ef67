/*
 * Compares and hashes the help center records and converts them to and from the library's C
 * structs. Writing uses one allocator in a fixed order: the record and its three arrays are sized,
 * the buffer is allocated, then the structs are filled in and the strings added. Reading checks
 * the three counts and copies everything into a new record. Writing and hashing throw on an absent
 * list, whereas equality depends on which side lacks it.
 */
#include "Vesk/RUVO/HelpCenter/Data/HelpCenterData.hpp"

#include <cstddef>
#include <cstring>
#include <string>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_help_center.h"

namespace Vesk::RUVO::HelpCenter::Data {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::RecordHash;

// These layouts are shared with the library, so a shifted size or offset stops the build. They
// assume 8-byte pointers: the 4-byte count at 24 is followed by 4 bytes of padding, which puts the
// next pointer at 32.
static_assert(sizeof(Marshaling_C_API_HelpCenterOptionalParams) == 64);
static_assert(offsetof(Marshaling_C_API_HelpCenterOptionalParams, activeAbTestsCount) == 24);
static_assert(offsetof(Marshaling_C_API_HelpCenterOptionalParams, boosterInventoryItems) == 32);
static_assert(offsetof(Marshaling_C_API_HelpCenterOptionalParams, optionsCount) == 56);
static_assert(sizeof(Marshaling_C_API_HelpCenterAbTest) == 16);
static_assert(sizeof(Marshaling_C_API_HelpCenterBoosterInventoryItem) == 8);
static_assert(sizeof(Marshaling_C_API_HelpCenterOption) == 16);
static_assert(sizeof(HelpCenterModule) == 24);

namespace {

[[noreturn]] void ThrowNull() {
    throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

// Returns a reference to the caller's own vector, not a copy, so the writer can use the vector's
// address as its key in the allocator.
template <typename T>
const std::vector<std::shared_ptr<T>>& Required(const RecordList<T>& list) {
    if (!list) {
        ThrowNull();
    }
    return *list;
}

// The sides are not treated alike: an absent list or null element on the left throws, while one on
// the right makes the lists unequal. Sizes are compared before elements, so {null} against {} is
// false, but {null} against {x} throws.
template <typename T>
bool ListsEqual(const RecordList<T>& left, const RecordList<T>& right) {
    const auto& l = Required(left);
    if (!right || l.size() != right->size()) {
        return false;
    }
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (!l[i]) {
            ThrowNull();
        }
        if (!(*right)[i] || !(*l[i] == *(*right)[i])) {
            return false;
        }
    }
    return true;
}

// Element hashes go in by list order, with no length or marker, so an empty list leaves the hash
// unchanged.
template <typename T>
void FoldList(RecordHash& hash, const RecordList<T>& list) {
    for (const auto& element : Required(list)) {
        if (!element) {
            ThrowNull();
        }
        hash.Add(element->GetHashCode());
    }
}

// Sizes each array and is also the count the library sees, so it must equal the number of elements
// the filling loops write.
template <typename T>
std::int32_t NonNull(const std::vector<std::shared_ptr<T>>& list) {
    std::int32_t count = 0;
    for (const auto& element : list) {
        count += element ? 1 : 0;
    }
    return count;
}

const char* Write(MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

Text Read(const char* text) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// Counts arrive unsigned but are used as signed 32-bit numbers. 2147483647 passes; 2147483648
// would turn negative in the cast, so it throws first.
std::int32_t CheckedCount(const char* name, const std::uint32_t count) {
    if (count > 2147483647u) {
        throw ::Runtime::IndexOutOfRangeException(std::string("Array ") + name + " length is out of range. Length: " +
                                                  std::to_string(count) + ", max length: 2147483647");
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace

std::int32_t HelpCenterAbTest::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Name);
    hash.Add(TestCase);
    return hash.Value();
}

std::int32_t HelpCenterBoosterInventoryItem::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Id);
    hash.Add(Amount);
    return hash.Value();
}

std::int32_t HelpCenterOption::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Name);
    hash.Add(Value);
    return hash.Value();
}

// Comparison stops at the first difference, so an absent list on the left throws only when
// everything before it is equal.
bool operator==(const HelpCenterOptionalParams& left, const HelpCenterOptionalParams& right) {
    return left.LastLevel == right.LastLevel && left.GoldBalance == right.GoldBalance &&
           ListsEqual(left.ActiveAbTests, right.ActiveAbTests) &&
           ListsEqual(left.BoosterInventoryItems, right.BoosterInventoryItems) && ListsEqual(left.Options, right.Options);
}

// Covers the same five fields as operator==. A field added to the hash alone could give equal
// records different hashes.
std::int32_t HelpCenterOptionalParams::GetHashCode() const {
    RecordHash hash;
    hash.Add(LastLevel);
    hash.Add(GoldBalance);
    FoldList(hash, ActiveAbTests);
    FoldList(hash, BoosterInventoryItems);
    FoldList(hash, Options);
    return hash.Value();
}

Marshaling_C_API_HelpCenterOptionalParams HelpCenterOptionalParams::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    // Sizing, before anything is allocated: absent lists fail here.
    const auto& abTests = Required(ActiveAbTests);
    const auto& boosters = Required(BoosterInventoryItems);
    const auto& options = Required(Options);
    // Sections are keyed by address: the record by this, each array by its vector. All four must
    // be declared before Alloc, and the same keys find them afterwards.
    allocator.CalculateBufferSection<Marshaling_C_API_HelpCenterOptionalParams>(this);
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_HelpCenterAbTest>(&abTests, NonNull(abTests));
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_HelpCenterBoosterInventoryItem>(&boosters, NonNull(boosters));
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_HelpCenterOption>(&options, NonNull(options));
    allocator.Alloc();

    Marshaling_C_API_HelpCenterOptionalParams native;
    // Clears the padding too, such as the four bytes after goldBalance, which no assignment below
    // sets.
    std::memset(&native, 0, sizeof native);
    native.lastLevel = Write(allocator, LastLevel);
    native.goldBalance = GoldBalance;
    // The array is still unfilled here, but its section is already reserved, so the address can be
    // stored now and the elements written later.
    native.activeAbTests = static_cast<Marshaling_C_API_HelpCenterAbTest*>(Marshaling::ToPointer(allocator.GetAddress(&abTests)));
    native.activeAbTestsCount = static_cast<std::uint32_t>(NonNull(abTests));
    native.boosterInventoryItems = static_cast<Marshaling_C_API_HelpCenterBoosterInventoryItem*>(
        Marshaling::ToPointer(allocator.GetAddress(&boosters)));
    native.boosterInventoryItemsCount = static_cast<std::uint32_t>(NonNull(boosters));
    native.options = static_cast<Marshaling_C_API_HelpCenterOption*>(Marshaling::ToPointer(allocator.GetAddress(&options)));
    native.optionsCount = static_cast<std::uint32_t>(NonNull(options));
    const NativeAddress address = allocator.GetAddress(this);
    MemoryTransfer::Write(native, address);

    // Counts written elements, not visited ones, so nulls leave no gaps: {a, null, b} fills slots
    // 0 and 1, which matches the count of 2.
    std::int32_t slot = 0;
    for (const auto& test : abTests) {
        if (test) {
            Marshaling_C_API_HelpCenterAbTest element;
            std::memset(&element, 0, sizeof element);
            element.name = Write(allocator, test->Name);
            element.testCase = test->TestCase;
            MemoryTransfer::Write(element, allocator.GetAddressInArray<Marshaling_C_API_HelpCenterAbTest>(&abTests, slot++));
        }
    }
    slot = 0;
    for (const auto& booster : boosters) {
        if (booster) {
            // Two 32-bit fields fill the 8-byte struct, so there is no padding to clear, unlike
            // the 16-byte test element above.
            const Marshaling_C_API_HelpCenterBoosterInventoryItem element{booster->Id, booster->Amount};
            MemoryTransfer::Write(element,
                                  allocator.GetAddressInArray<Marshaling_C_API_HelpCenterBoosterInventoryItem>(&boosters, slot++));
        }
    }
    slot = 0;
    for (const auto& option : options) {
        if (option) {
            const Marshaling_C_API_HelpCenterOption element{Write(allocator, option->Name), Write(allocator, option->Value)};
            MemoryTransfer::Write(element, allocator.GetAddressInArray<Marshaling_C_API_HelpCenterOption>(&options, slot++));
        }
    }
    // The returned copy still points at strings and arrays held by the allocator, so the caller
    // must not dispose of it while the struct is in use.
    return MemoryTransfer::Read<Marshaling_C_API_HelpCenterOptionalParams>(address);
}

HelpCenterOptionalParams HelpCenterOptionalParams::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_HelpCenterOptionalParams& native) {
    // This constructor starts the three lists present and empty, which the push_back calls below
    // rely on; a default-made record would have no vectors to append to.
    HelpCenterOptionalParams record(Read(native.lastLevel), native.goldBalance);
    // All three counts are checked before an array is read, so a bad options count throws before
    // the first element is copied.
    const std::int32_t abTests = CheckedCount("activeAbTests", native.activeAbTestsCount);
    const std::int32_t boosters = CheckedCount("boosterInventoryItems", native.boosterInventoryItemsCount);
    const std::int32_t options = CheckedCount("options", native.optionsCount);
    for (const auto& test :
         MemoryTransfer::ReadArray<Marshaling_C_API_HelpCenterAbTest>(Marshaling::ToAddress(native.activeAbTests), abTests)) {
        // Read makes an owned string, so the record does not depend on the native text afterwards.
        record.ActiveAbTests->push_back(std::make_shared<HelpCenterAbTest>(Read(test.name), test.testCase));
    }
    for (const auto& booster : MemoryTransfer::ReadArray<Marshaling_C_API_HelpCenterBoosterInventoryItem>(
             Marshaling::ToAddress(native.boosterInventoryItems), boosters)) {
        record.BoosterInventoryItems->push_back(std::make_shared<HelpCenterBoosterInventoryItem>(booster.id, booster.amount));
    }
    for (const auto& option :
         MemoryTransfer::ReadArray<Marshaling_C_API_HelpCenterOption>(Marshaling::ToAddress(native.options), options)) {
        record.Options->push_back(std::make_shared<HelpCenterOption>(Read(option.name), Read(option.value)));
    }
    return record;
}

}  // namespace Vesk::RUVO::HelpCenter::Data
