/*
 * Turns event parameters into C records in two passes over an allocator. The first pass reserves a
 * section under the address of the C++ object, Alloc then provides the memory, and the second pass
 * writes the record to the section found by that same address. A single record and an array go
 * through the same two methods.
 */
#include "Vesk/RUVO/FirebaseAnalytics/Data/FirebaseAnalyticsEventParameter.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::FirebaseAnalytics::Data {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MultiLevelStructAllocator;
using Marshaling::NativeAddress;

// Covers the same two fields that Equals compares, so equal parameters get equal hashes.
std::int32_t FirebaseAnalyticsEventParameter::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(key_);
    hash.Add(value_);
    return hash.Value();
}

void FirebaseAnalyticsEventParameter::CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_FirebaseAnalyticsEventParameter>(this);
}

// Needs CalculateMemoryBase on this same object and then Alloc to have run; a copy of the object
// has another address and no section of its own.
void FirebaseAnalyticsEventParameter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    const Marshaling_C_API_FirebaseAnalyticsEventParameter native{
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(key_))),
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(value_)))};
    Marshaling::MemoryTransfer::Write(native, allocator.GetAddress(this));
}

Marshaling_C_API_FirebaseAnalyticsEventParameter FirebaseAnalyticsEventParameter::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    CalculateMemoryBase(allocator);
    allocator.Alloc();
    CopyMemory(allocator);
    // This copies only the two pointers, not the texts they point at.
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_FirebaseAnalyticsEventParameter>(allocator.Address());
}

NativeAddress MarshalingFirebaseAnalyticsEventParameterExtension::MarshalingAllocMemory(
    const std::vector<FirebaseAnalyticsEventParameter>& array, MultiLevelStructAllocator& allocator) {
    // All sections are reserved before the one Alloc: three parameters take 3 * 16 = 48 bytes,
    // with records at offsets 0, 16 and 32.
    for (const FirebaseAnalyticsEventParameter& element : array) {
        element.CalculateMemoryBase(allocator);
    }
    allocator.Alloc();
    for (const FirebaseAnalyticsEventParameter& element : array) {
        element.CopyMemory(allocator);
    }
    return allocator.Address();
}

}  // namespace Vesk::RUVO::FirebaseAnalytics::Data
