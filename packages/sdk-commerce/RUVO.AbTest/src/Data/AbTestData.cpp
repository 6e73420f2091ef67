/*
 * Converts experiment records between their C++ and C forms and narrows the library's name count
 * to a signed length. Writing reserves a section in an allocator, fills a C struct and copies it
 * in. The reading paths, for one address or an array, both end in GetInstanceFromNative, so the
 * field mapping exists once in each direction.
 */
#include "Vesk/RUVO/AbTest/Data/AbTestData.hpp"

#include <cstddef>
#include <limits>
#include <string>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_ab_test.h"

namespace Vesk::RUVO::AbTest::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

// Structs are copied as raw bytes, so the layout is pinned. Three four-byte fields put the flag at
// offset 12, and the record ends at 16.
static_assert(sizeof(Marshaling_C_API_AbTestExperimentData) == 16);
static_assert(offsetof(Marshaling_C_API_AbTestExperimentData, isExposedToUser) == 12);
// Seven function pointers of 8 bytes make 56. An eighth entry would give 64 and stop the build, as
// would 32-bit pointers.
static_assert(sizeof(AbTestApi) == 56);
static_assert(sizeof(AbTestModule) == 72);

// Covers the same four fields as the defaulted equality, so equal records hash alike. A field
// added to the record should be added here too.
std::int32_t AbTestExperimentData::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Marshaling::RecordHash::Of(CaseNum));
    hash.Add(Version);
    hash.Add(static_cast<std::int32_t>(State));
    hash.Add(Marshaling::RecordHash::Of(IsExposedToUser));
    return hash.Value();
}

Marshaling::NativeAddress AbTestExperimentData::MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const {
    // The record's own address is the key for reserving and for looking up, so the object must
    // stay in place between the two. Alloc has to come between them.
    allocator.CalculateBufferSection<Marshaling_C_API_AbTestExperimentData>(this);
    allocator.Alloc();
    Marshaling_C_API_AbTestExperimentData native{};
    native.caseNum = CaseNum;
    native.version = Version;
    native.state = static_cast<std::int32_t>(State);
    native.isExposedToUser = IsExposedToUser ? 1 : 0;
    const Marshaling::NativeAddress address = allocator.GetAddress(this);
    Marshaling::MemoryTransfer::Write(native, address);
    // Points into the allocator's buffer and must not outlive it.
    return address;
}

AbTestExperimentData AbTestExperimentData::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_AbTestExperimentData& native) {
    // Any non-zero flag reads as true, whereas the writer produces just 0 or 1.
    return AbTestExperimentData(native.caseNum, native.version, static_cast<AbTestExperimentDataState>(native.state),
                                native.isExposedToUser != 0);
}

std::optional<AbTestExperimentData> AbTestExperimentData::MarshalingReader::GetInstance(const Marshaling::NativeAddress address) {
    // Address 0 means no record, so it must be caught before the memory is read.
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstanceFromNative(Marshaling::MemoryTransfer::Read<Marshaling_C_API_AbTestExperimentData>(address));
}

std::vector<AbTestExperimentData> AbTestExperimentData::MarshalingReader::GetArray(const Marshaling::NativeAddress address,
                                                                                   const std::int32_t count) {
    std::vector<AbTestExperimentData> records;
    // Unlike GetInstance, there is no test for 0 here; address and count go to ReadArray as given.
    // The records keep the array's order.
    for (const auto& native : Marshaling::MemoryTransfer::ReadArray<Marshaling_C_API_AbTestExperimentData>(address, count)) {
        records.push_back(GetInstanceFromNative(native));
    }
    return records;
}

std::int32_t ExperimentNamesCount(const std::uint64_t count) {
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    // Compared as unsigned 64-bit before the cast: 2147483647 is accepted, while 2147483648 throws
    // instead of turning into a negative length.
    if (count > max) {
        throw ::Runtime::IndexOutOfRangeException("Array experimentNames is out of range. Length " + std::to_string(count) +
                                                  ", max length " + std::to_string(max));
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace Vesk::RUVO::AbTest::Data
