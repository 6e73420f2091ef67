/*
 * Converts configuration records to and from their C layout, and compares and hashes them. Writing
 * takes two passes over one allocator: the first reserves a section for each record, then the
 * memory is allocated, and the second fills the sections. Sections are looked up by the address of
 * the source record, so records must stay in place between the passes. Reading yields records that
 * own their text and no longer depend on the native memory.
 */
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueConfig.hpp"

#include <cstddef>
#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_task_queue.h"

namespace Vesk::RUVO::TaskQueue::Data {

// The native library's layout: 48 bytes, natural alignment.
static_assert(sizeof(Marshaling_C_API_TaskQueueConfig) == 48);
// The gaps are alignment padding: the flag at 8 is followed by a pointer that has to start at 16,
// and the 32-bit limit at 24 ends at 28 while the 64-bit timeout starts at 32.
static_assert(offsetof(Marshaling_C_API_TaskQueueConfig, performanceDataFilename) == 0);
static_assert(offsetof(Marshaling_C_API_TaskQueueConfig, performanceDataAppendToExisting) == 8);
static_assert(offsetof(Marshaling_C_API_TaskQueueConfig, performanceDataSectionLabel) == 16);
static_assert(offsetof(Marshaling_C_API_TaskQueueConfig, processTasksTimeLimitMys) == 24);
static_assert(offsetof(Marshaling_C_API_TaskQueueConfig, notificationTimeoutSeconds) == 32);
static_assert(offsetof(Marshaling_C_API_TaskQueueConfig, singleThreadedTaskQueue) == 40);
// The writer stores a BlittableBoolean's byte straight into the flag fields, so the two sizes have
// to match.
static_assert(sizeof(ModuleApiBase::Marshaling::BlittableBoolean) ==
              sizeof(Marshaling_C_API_TaskQueueConfig::performanceDataAppendToExisting));

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;
using Marshaling::NativeAddress;

// Values are stored as given, with no range check; the texts are moved in.
TaskQueueConfig::TaskQueueConfig(std::optional<std::string> performanceDataFilename,
                                 const bool performanceDataAppendToExisting,
                                 std::optional<std::string> performanceDataSectionLabel,
                                 const std::uint32_t processTasksTimeLimitMys,
                                 const std::int64_t notificationTimeoutSeconds, const bool singleThreadedTaskQueue)
    : performanceDataFilename_(std::move(performanceDataFilename)),
      performanceDataAppendToExisting_(performanceDataAppendToExisting),
      performanceDataSectionLabel_(std::move(performanceDataSectionLabel)),
      processTasksTimeLimitMys_(processTasksTimeLimitMys),
      notificationTimeoutSeconds_(notificationTimeoutSeconds),
      singleThreadedTaskQueue_(singleThreadedTaskQueue) {}

// A field added to the record has to be added here too, or records that differ in it alone compare
// equal.
bool TaskQueueConfig::Equals(const TaskQueueConfig& other) const noexcept {
    return performanceDataFilename_ == other.performanceDataFilename_ &&
           performanceDataAppendToExisting_ == other.performanceDataAppendToExisting_ &&
           performanceDataSectionLabel_ == other.performanceDataSectionLabel_ &&
           processTasksTimeLimitMys_ == other.processTasksTimeLimitMys_ &&
           notificationTimeoutSeconds_ == other.notificationTimeoutSeconds_ &&
           singleThreadedTaskQueue_ == other.singleThreadedTaskQueue_;
}

// Feeds in the same six fields that Equals compares. Hashing a field that Equals ignores would let
// equal records get different hashes.
std::int32_t TaskQueueConfig::GetHashCode() const noexcept {
    using Marshaling::RecordHash;
    RecordHash hash;
    hash.Add(performanceDataFilename_);
    hash.Add(RecordHash::Of(performanceDataAppendToExisting_));
    hash.Add(performanceDataSectionLabel_);
    hash.Add(RecordHash::Of(processTasksTimeLimitMys_));
    hash.Add(RecordHash::Of(notificationTimeoutSeconds_));
    hash.Add(RecordHash::Of(singleThreadedTaskQueue_));
    return hash.Value();
}

// The order is fixed: the size has to be known before Alloc, and the section has to exist before
// it is written. In a fresh allocator the record's section is the first one, so the allocator's
// address is also that of the C record.
NativeAddress TaskQueueConfig::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    const MarshalingTaskQueueConfigWriter writer = MarshalingWriter();
    writer.CalculateMemory(allocator, true);
    allocator.Alloc();
    writer.CopyMemory(allocator);
    return allocator.Address();
}

void TaskQueueConfig::MarshalingTaskQueueConfigWriter::CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
    // The source pointer is the key under which CopyMemory later finds this section.
    allocator.CalculateBufferSection<Marshaling_C_API_TaskQueueConfig>(source_);
}

void TaskQueueConfig::MarshalingTaskQueueConfigWriter::CalculateMemory(MultiLevelStructAllocator& allocator,
                                                                       const bool calculateBase) const {
    // The array path passes false because it has already reserved the base sections in a loop of
    // its own.
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
    // No nested records or lists: nothing else to reserve.
}

Marshaling_C_API_TaskQueueConfig TaskQueueConfig::MarshalingTaskQueueConfigWriter::CreateNativeBase(
    MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_TaskQueueConfig native;
    std::memset(&native, 0, sizeof native);  // padding is written as 0
    // Texts are not counted in the CalculateMemory pass; their memory is requested from the
    // allocator here, and the struct holds just the pointers. They stay valid until the allocator
    // is disposed.
    native.performanceDataFilename =
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source_->performanceDataFilename_)));
    native.performanceDataAppendToExisting = Marshaling::BlittableBoolean(source_->performanceDataAppendToExisting_).byteValue;
    native.performanceDataSectionLabel =
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source_->performanceDataSectionLabel_)));
    native.processTasksTimeLimitMys = source_->processTasksTimeLimitMys_;
    native.notificationTimeoutSeconds = source_->notificationTimeoutSeconds_;
    native.singleThreadedTaskQueue = Marshaling::BlittableBoolean(source_->singleThreadedTaskQueue_).byteValue;
    return native;
}

void TaskQueueConfig::MarshalingTaskQueueConfigWriter::CopyMemory(const NativeAddress address,
                                                                  MultiLevelStructAllocator& allocator) const {
    const Marshaling_C_API_TaskQueueConfig native = CreateNativeBase(allocator);
    // The record is completed in a local struct first and then written to its section as a whole,
    // padding included.
    MemoryTransfer::Write(native, address);
    CopyPointees(native, allocator);
}

void TaskQueueConfig::MarshalingTaskQueueConfigWriter::CopyMemory(MultiLevelStructAllocator& allocator) const {
    // Works only after CalculateMemoryBase has reserved a section for this same source pointer and
    // Alloc has run.
    CopyMemory(allocator.GetAddress(source_), allocator);
}

// Empty because CreateNativeBase has already placed both texts, the only data this record points
// to.
void TaskQueueConfig::MarshalingTaskQueueConfigWriter::CopyPointees(const Marshaling_C_API_TaskQueueConfig&,
                                                                    MultiLevelStructAllocator&) const {}

Marshaling_C_API_TaskQueueConfig TaskQueueConfig::MarshalingTaskQueueConfigWriter::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    // Reading the record back gives a shallow copy: the struct is the caller's own, while its text
    // pointers still lead to the allocator's memory.
    return MemoryTransfer::Read<Marshaling_C_API_TaskQueueConfig>(source_->MarshalingAllocMemory(allocator));
}

std::optional<TaskQueueConfig> TaskQueueConfig::MarshalingReader::GetInstance(const NativeAddress address) {
    // Address 0 means no record, which differs from a record whose fields are all zero.
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstance(MemoryTransfer::Read<Marshaling_C_API_TaskQueueConfig>(address));
}

TaskQueueConfig TaskQueueConfig::MarshalingReader::GetInstance(const Marshaling_C_API_TaskQueueConfig& native) {
    using Marshaling::IntPtrExtensions;
    // Starts from the private default constructor and then sets all six fields, so none of the
    // defaults remains in the result.
    TaskQueueConfig record;
    record.performanceDataFilename_ = IntPtrExtensions::AsString(Marshaling::ToAddress(native.performanceDataFilename));
    record.performanceDataAppendToExisting_ =
        Marshaling::BlittableBoolean::FromByte(native.performanceDataAppendToExisting).Value();
    record.performanceDataSectionLabel_ =
        IntPtrExtensions::AsString(Marshaling::ToAddress(native.performanceDataSectionLabel));
    record.processTasksTimeLimitMys_ = native.processTasksTimeLimitMys;
    record.notificationTimeoutSeconds_ = native.notificationTimeoutSeconds;
    record.singleThreadedTaskQueue_ = Marshaling::BlittableBoolean::FromByte(native.singleThreadedTaskQueue).Value();
    return record;
}

std::vector<TaskQueueConfig> TaskQueueConfig::MarshalingReader::GetArray(const NativeAddress address,
                                                                         const std::int32_t count) {
    std::vector<TaskQueueConfig> records;
    // The elements are whole C records 48 bytes apart, so the third one is read at address + 96.
    for (const auto& native : MemoryTransfer::ReadArray<Marshaling_C_API_TaskQueueConfig>(address, count)) {
        records.push_back(GetInstance(native));
    }
    return records;
}

NativeAddress MarshalingTaskQueueConfigExtension::MarshalingAllocMemory(const std::vector<TaskQueueConfig>& array,
                                                                        MultiLevelStructAllocator& allocator) {
    // Every element's own section first, so the elements form one C array.
    for (const TaskQueueConfig& element : array) {
        // With three configurations in a fresh allocator the sections start at 0, 48 and 96. The
        // loop goes by reference because the element's address is the section's key; a loop copy
        // would register the wrong one.
        element.MarshalingWriter().CalculateMemoryBase(allocator);
    }
    // Reserves nothing for this record type. Nested data would belong in this second pass, behind
    // all the elements, because placing it between them would break the array.
    for (const TaskQueueConfig& element : array) {
        element.MarshalingWriter().CalculateMemory(allocator, false);
    }
    allocator.Alloc();
    for (const TaskQueueConfig& element : array) {
        // Each element finds its own section by address, so the vector must not be changed or
        // reallocated after the first loop.
        element.MarshalingWriter().CopyMemory(allocator);
    }
    return allocator.Address();
}

}  // namespace Vesk::RUVO::TaskQueue::Data
