#pragma once
// The A/B test module's record, state, callbacks and constants.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/JsonRpc/Data/JsonRpcRecords.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_AbTestExperimentData;

namespace Vesk::RUVO::AbTest::Data {

enum class AbTestExperimentDataState : std::int32_t {
    RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INVALID = 0,
    RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INITIAL = 1,
    RUVO_AB_TEST_EXPERIMENT_DATA_STATE_FETCHED = 2,
};

struct AbTestConstants {
    static constexpr std::int64_t RUVO_AB_TEST_CALLBACK_ID_INVALID = -1;
};

// One experiment's data as the library reports it. A state outside the enumeration is kept
// as its number.
struct AbTestExperimentData {
    std::uint32_t CaseNum = 0;
    std::int32_t Version = 0;
    AbTestExperimentDataState State = AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INVALID;
    bool IsExposedToUser = false;

    AbTestExperimentData() = default;
    AbTestExperimentData(std::uint32_t caseNum, std::int32_t version, AbTestExperimentDataState state,
                         bool isExposedToUser)
        : CaseNum(caseNum), Version(version), State(state), IsExposedToUser(isExposedToUser) {}

    friend bool operator==(const AbTestExperimentData&, const AbTestExperimentData&) = default;
    std::int32_t GetHashCode() const noexcept;

    // Lays the record's own 16-byte section into the allocator's buffer.
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        static AbTestExperimentData GetInstanceFromNative(const Marshaling_C_API_AbTestExperimentData& native);
        // None for 0.
        static std::optional<AbTestExperimentData> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        static std::vector<AbTestExperimentData> GetArray(ModuleApiBase::Marshaling::NativeAddress address,
                                                          std::int32_t count);
    };
};

using AbTestFetchSuccessCallback = std::function<void()>;
using AbTestFetchFailureCallback = std::function<void(std::optional<JsonRpc::Data::JsonRpcError> error)>;
using AbTestDataSyncCallback = std::function<void(std::vector<std::optional<std::string>> experimentNames)>;

// The data-sync count as an array length: above 2147483647 throws IndexOutOfRangeException
// "Array experimentNames is out of range. Length <n>, max length 2147483647".
std::int32_t ExperimentNamesCount(std::uint64_t count);

}  // namespace Vesk::RUVO::AbTest::Data
