// The task queue's configuration as the model record: hash, equality, its 48-byte image.
#include <gtest/gtest.h>
#include "ruvo_task_queue.h"

#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueConfig.hpp"

namespace {

namespace M = Vesk::RUVO::ModuleApiBase::Marshaling;
using Vesk::RUVO::TaskQueue::Data::MarshalingTaskQueueConfigExtension;
using Vesk::RUVO::TaskQueue::Data::TaskQueueConfig;
using Vesk::RUVO::TaskQueue::Data::TaskQueueConstants;

// Pins the hash to a fixed number, so a change in how fields are combined, or in a default value,
// shows up here.
TEST(TaskQueueConfig, TheDefaultConfigurationHashesToTheKnownValue) {
    EXPECT_EQ(TaskQueueConstants::TaskQueueDefaultConfig().GetHashCode(), -1858413393);
}

// The default has no texts, so both string pointers are zero bytes and the entire image can be
// compared byte by byte.
TEST(TaskQueueConfig, TheDefaultConfigurationIsOne48ByteImage) {
    M::MultiLevelStructAllocator allocator;
    const TaskQueueConfig config = TaskQueueConstants::TaskQueueDefaultConfig();
    const M::NativeAddress address = config.MarshalingAllocMemory(allocator);
    ASSERT_EQ(allocator.BufferSize(), 48);
    unsigned char expected[48] = {};
    expected[32] = 1;  // notificationTimeoutSeconds = 1, little-endian; everything else 0
    EXPECT_EQ(std::memcmp(M::ToPointer(address), expected, 48), 0);
}

TEST(TaskQueueConfig, WrittenAndReadBackItIsEqualAndNullStringsStayNull) {
    // The null label sits beside a real filename, and the -7 shows that a negative number keeps
    // its sign through the native record.
    const TaskQueueConfig config(std::string("perf.json"), true, std::nullopt, 1500, -7, true);
    M::MultiLevelStructAllocator allocator;
    // The native struct holds a pointer to text obtained through the allocator, so the allocator
    // stays in scope until the record has been read back.
    const auto native = config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    EXPECT_STREQ(native.performanceDataFilename, "perf.json");
    EXPECT_EQ(native.performanceDataSectionLabel, nullptr);
    EXPECT_EQ(native.performanceDataAppendToExisting, 1);
    const TaskQueueConfig back = TaskQueueConfig::MarshalingReader::GetInstance(native);
    EXPECT_EQ(back, config);
    EXPECT_EQ(back.PerformanceDataSectionLabel(), std::nullopt);
    EXPECT_EQ(back.GetHashCode(), config.GetHashCode());
    // Reading from a struct gives a configuration, while reading from an address gives an optional
    // one, which is empty for address 0.
    EXPECT_FALSE(TaskQueueConfig::MarshalingReader::GetInstance(M::NativeAddress{0}).has_value());
}

// Equality and hash both treat a missing filename and an empty one as different values, so they
// serve as separate keys.
TEST(TaskQueueConfig, AbsentAndEmptyTextsDiffer) {
    const TaskQueueConfig absent(std::nullopt, false, std::nullopt, 0, 1, false);
    const TaskQueueConfig empty(std::string(), false, std::nullopt, 0, 1, false);
    EXPECT_FALSE(absent == empty);
    EXPECT_NE(absent.GetHashCode(), empty.GetHashCode());
}

TEST(TaskQueueConfig, AnyNonZeroByteReadsAsTrue) {
    Marshaling_C_API_TaskQueueConfig native{};
    // Set directly on the native struct, since the binding itself writes 1 for true. Native code
    // may use another non-zero byte.
    native.singleThreadedTaskQueue = 2;
    EXPECT_TRUE(TaskQueueConfig::MarshalingReader::GetInstance(native).SingleThreadedTaskQueue());
}

// Record i starts at address + i * 48. The texts "a", "c" and "l" lie elsewhere and do not count
// towards the 144 bytes.
TEST(TaskQueueConfig, AnArrayOfThreeIsThreeRecordsBackToBack) {
    const std::vector<TaskQueueConfig> configs{TaskQueueConfig(std::string("a"), false, std::nullopt, 1, 1, false),
                                               TaskQueueConfig(std::nullopt, false, std::nullopt, 2, 1, false),
                                               TaskQueueConfig(std::string("c"), false, std::string("l"), 3, 1, false)};
    M::MultiLevelStructAllocator allocator;
    const M::NativeAddress address = MarshalingTaskQueueConfigExtension::MarshalingAllocMemory(configs, allocator);
    EXPECT_EQ(allocator.BufferSize(), 3 * 48);
    EXPECT_EQ(TaskQueueConfig::MarshalingReader::GetArray(address, 3), configs);
}

}  // namespace
