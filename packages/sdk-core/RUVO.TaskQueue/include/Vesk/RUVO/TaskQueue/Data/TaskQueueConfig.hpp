#pragma once
// The task queue's configuration record, and the model of every SDK record: value
// equality and hash, its C mirror, a writer that lays it out in one native buffer, a
// reader and an array extension.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C record, declared only: the sources that lay it out include its C header.
struct Marshaling_C_API_TaskQueueConfig;

namespace Vesk::RUVO::TaskQueue::Data {

using ::Marshaling_C_API_TaskQueueConfig;

class TaskQueueConfig {
public:
    TaskQueueConfig(std::optional<std::string> performanceDataFilename, bool performanceDataAppendToExisting,
                    std::optional<std::string> performanceDataSectionLabel, std::uint32_t processTasksTimeLimitMys,
                    std::int64_t notificationTimeoutSeconds, bool singleThreadedTaskQueue);

    const std::optional<std::string>& PerformanceDataFilename() const noexcept { return performanceDataFilename_; }
    bool PerformanceDataAppendToExisting() const noexcept { return performanceDataAppendToExisting_; }
    const std::optional<std::string>& PerformanceDataSectionLabel() const noexcept {
        return performanceDataSectionLabel_;
    }
    std::uint32_t ProcessTasksTimeLimitMys() const noexcept { return processTasksTimeLimitMys_; }
    std::int64_t NotificationTimeoutSeconds() const noexcept { return notificationTimeoutSeconds_; }
    bool SingleThreadedTaskQueue() const noexcept { return singleThreadedTaskQueue_; }

    // Every property equal; texts by ordinal value (absent equals only absent).
    bool Equals(const TaskQueueConfig& other) const noexcept;
    friend bool operator==(const TaskQueueConfig& a, const TaskQueueConfig& b) noexcept { return a.Equals(b); }
    std::int32_t GetHashCode() const noexcept;

    class MarshalingTaskQueueConfigWriter {
    public:
        explicit MarshalingTaskQueueConfigWriter(const TaskQueueConfig& source) : source_(&source) {}

        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator,
                             bool calculateBase) const;
        Marshaling_C_API_TaskQueueConfig CreateNativeBase(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::NativeAddress address,
                        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyPointees(const Marshaling_C_API_TaskQueueConfig& native,
                          ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        // The C record by value, its strings valid until the allocator is disposed.
        Marshaling_C_API_TaskQueueConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const TaskQueueConfig* source_;
    };

    // A writer bound to this record; it holds no state of its own, so one made per use
    // behaves as one kept for the record's life.
    MarshalingTaskQueueConfigWriter MarshalingWriter() const { return MarshalingTaskQueueConfigWriter(*this); }
    // Lays the record out in `allocator`; returns the address of its C record.
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        // None for address 0.
        static std::optional<TaskQueueConfig> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        static TaskQueueConfig GetInstance(const Marshaling_C_API_TaskQueueConfig& native);
        static std::vector<TaskQueueConfig> GetArray(ModuleApiBase::Marshaling::NativeAddress address,
                                                     std::int32_t count);
    };

private:
    TaskQueueConfig() = default;

    std::optional<std::string> performanceDataFilename_;
    bool performanceDataAppendToExisting_ = false;
    std::optional<std::string> performanceDataSectionLabel_;
    std::uint32_t processTasksTimeLimitMys_ = 0;
    std::int64_t notificationTimeoutSeconds_ = 0;
    bool singleThreadedTaskQueue_ = false;
};

// Lays an array of configurations out as one C array at the start of a fresh allocator.
struct MarshalingTaskQueueConfigExtension {
    static ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        const std::vector<TaskQueueConfig>& array, ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator);
};

struct TaskQueueConstants {
    // No file, no label, no time limit, a 1 s notification timeout, multi-threaded.
    static TaskQueueConfig TaskQueueDefaultConfig() {
        return TaskQueueConfig(std::nullopt, false, std::nullopt, 0, 1, false);
    }
};

}  // namespace Vesk::RUVO::TaskQueue::Data
