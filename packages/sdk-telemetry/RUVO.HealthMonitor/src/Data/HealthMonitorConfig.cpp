/*
 * Hashes the configuration and converts it to the C record that the library takes by value. The
 * record's writer does the work: it reserves a section under the address of its source, and after
 * Alloc it writes the record there. Control passes from the writer to the configuration's
 * MarshalingAllocMemory and back to the writer for both passes, and the finished bytes are then
 * read out as a copy.
 */
#include "Vesk/RUVO/HealthMonitor/Data/HealthMonitorConfig.hpp"

#include <cstddef>
#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_health_monitor.h"

namespace Vesk::RUVO::HealthMonitor::Data {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;
using Marshaling::NativeAddress;

// The size and both offsets are fixed because the record is copied as raw bytes; a moved field
// would reach the library in the wrong place.
static_assert(sizeof(Marshaling_C_API_HealthMonitorConfig) == 16);
static_assert(offsetof(Marshaling_C_API_HealthMonitorConfig, interval) == 0);
static_assert(offsetof(Marshaling_C_API_HealthMonitorConfig, performanceMonitorEnabled) == 8);

// When both fields hash to 0, the result is (2 * 397) * 397 = 794 * 397 = 315218.
std::int32_t HealthMonitorConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Marshaling::RecordHash::Of(interval_));
    hash.Add(Marshaling::RecordHash::Of(performanceMonitorEnabled_));
    return hash.Value();
}

const HealthMonitorConfig::MarshalingHealthMonitorConfigWriter& HealthMonitorConfig::MarshalingWriter() const {
    if (!writer_) {
        // The writer stores a pointer to this record. This const method changes a mutable member
        // without a lock, so two threads must not make the first call on one record together.
        writer_.emplace(*this);
    }
    return *writer_;
}

NativeAddress HealthMonitorConfig::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    const MarshalingHealthMonitorConfigWriter& writer = MarshalingWriter();
    writer.CalculateMemory(allocator, true);
    allocator.Alloc();
    writer.CopyMemory(allocator);
    // This is the allocator's own address, not a lookup by record, so the allocator should be
    // fresh and hold this record first.
    return allocator.Address();
}

void HealthMonitorConfig::MarshalingHealthMonitorConfigWriter::CalculateMemoryBase(
    MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_HealthMonitorConfig>(source_);
}

void HealthMonitorConfig::MarshalingHealthMonitorConfigWriter::CalculateMemory(MultiLevelStructAllocator& allocator,
                                                                               const bool calculateBase) const {
    // The record has no texts or nested records, so false reserves nothing.
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
}

Marshaling_C_API_HealthMonitorConfig HealthMonitorConfig::MarshalingHealthMonitorConfigWriter::CreateNativeBase(
    MultiLevelStructAllocator&) const {
    Marshaling_C_API_HealthMonitorConfig native;
    std::memset(&native, 0, sizeof native);  // padding is written as 0
    // The interval fills bytes 0 to 7 and the flag byte 8; bytes 9 to 15 keep the zeros from
    // memset.
    native.interval = source_->interval_;
    native.performanceMonitorEnabled = Marshaling::BlittableBoolean(source_->performanceMonitorEnabled_).byteValue;
    return native;
}

void HealthMonitorConfig::MarshalingHealthMonitorConfigWriter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    // Looks the section up by the same source pointer that CalculateMemoryBase reserved it under.
    MemoryTransfer::Write(CreateNativeBase(allocator), allocator.GetAddress(source_));
}

Marshaling_C_API_HealthMonitorConfig HealthMonitorConfig::MarshalingHealthMonitorConfigWriter::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    return MemoryTransfer::Read<Marshaling_C_API_HealthMonitorConfig>(source_->MarshalingAllocMemory(allocator));
}

}  // namespace Vesk::RUVO::HealthMonitor::Data
