#pragma once
// The deep-link records, enumerations and callback types.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_DeeplinksExecutionData;
struct Marshaling_C_API_DeeplinksExecutionStepInfo;
struct Marshaling_C_API_DeeplinksExecutionStepResult;

namespace Vesk::RUVO::Deeplinks::Data {

using Text = std::optional<std::string>;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;

enum class DeeplinksTypedParamType : std::int32_t {
    RUVO_DEEPLINKS_TYPED_PARAM_STRING = 0,
    RUVO_DEEPLINKS_TYPED_PARAM_INTEGER = 1,
    RUVO_DEEPLINKS_TYPED_PARAM_DOUBLE = 2,
    RUVO_DEEPLINKS_TYPED_PARAM_BOOL = 3,
};
enum class DeeplinksExecutionStepOutcome : std::int32_t {
    RUVO_DEEPLINKS_STEP_OUTCOME_SUCCESS = 0,
    RUVO_DEEPLINKS_STEP_OUTCOME_VALIDATION_ERROR = 1,
    RUVO_DEEPLINKS_STEP_OUTCOME_TRANSIENT_ERROR = 2,
    RUVO_DEEPLINKS_STEP_OUTCOME_ERROR = 3,
};
enum class DeeplinksDeeplinkResolutionOutcome : std::int32_t {
    RUVO_DEEPLINKS_RESOLUTION_OUTCOME_SUCCESS = 0,
    RUVO_DEEPLINKS_RESOLUTION_OUTCOME_VALIDATION_ERROR = 1,
    RUVO_DEEPLINKS_RESOLUTION_OUTCOME_SERVER_ERROR = 2,
    RUVO_DEEPLINKS_RESOLUTION_OUTCOME_ERROR = 3,
};

// The four-way value of a configuration parameter. D compares by value: NaN equals NaN and
// +0 equals -0 (and they hash alike).
struct DeeplinksTypedValue {
    Text S;
    std::int64_t I = 0;
    double D = 0;
    bool B = false;
    DeeplinksTypedValue() = default;
    DeeplinksTypedValue(Text s, std::int64_t i, double d, bool b) : S(std::move(s)), I(i), D(d), B(b) {}
    friend bool operator==(const DeeplinksTypedValue& left, const DeeplinksTypedValue& right);
    std::int32_t GetHashCode() const noexcept;
};

// Value is required: null on the left of == or in the hash or the writer throws
// NullReferenceException; null on the right is unequal.
struct DeeplinksExecutionDataConfigurationParam {
    Text Name;
    DeeplinksTypedParamType Type = DeeplinksTypedParamType::RUVO_DEEPLINKS_TYPED_PARAM_STRING;
    std::shared_ptr<DeeplinksTypedValue> Value;
    DeeplinksExecutionDataConfigurationParam() = default;
    DeeplinksExecutionDataConfigurationParam(Text name, DeeplinksTypedParamType type, std::shared_ptr<DeeplinksTypedValue> value)
        : Name(std::move(name)), Type(type), Value(std::move(value)) {}
    friend bool operator==(const DeeplinksExecutionDataConfigurationParam& left,
                           const DeeplinksExecutionDataConfigurationParam& right);
    std::int32_t GetHashCode() const;
};

struct DeeplinksExecutionDataContextParam {
    Text Name;
    Text Value;
    DeeplinksExecutionDataContextParam() = default;
    DeeplinksExecutionDataContextParam(Text name, Text value) : Name(std::move(name)), Value(std::move(value)) {}
    friend bool operator==(const DeeplinksExecutionDataContextParam&, const DeeplinksExecutionDataContextParam&) = default;
    std::int32_t GetHashCode() const noexcept;
};

// The execution data of a step. Null list elements are skipped by the writer; equality and
// the hash throw NullReferenceException on a null element of the left record.
struct DeeplinksExecutionData {
    std::vector<std::shared_ptr<DeeplinksExecutionDataConfigurationParam>> Configurations;
    std::vector<std::shared_ptr<DeeplinksExecutionDataContextParam>> Contexts;
    std::vector<std::shared_ptr<DeeplinksExecutionDataContextParam>> ServerProvidedContexts;

    friend bool operator==(const DeeplinksExecutionData& left, const DeeplinksExecutionData& right);
    std::int32_t GetHashCode() const;

    // The record, its configurations, contexts and server contexts back to back; answers the
    // record's address. A configuration without Value throws before Alloc.
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        // A negative count throws IndexOutOfRangeException "Array <name> length is out of
        // range. Length: <n>, max length: 2147483647".
        static DeeplinksExecutionData GetInstanceFromNative(const Marshaling_C_API_DeeplinksExecutionData& native);
        static std::shared_ptr<DeeplinksExecutionData> GetInstance(NativeAddress address);
    };
};

struct DeeplinksExecutionStepInfo {
    Text Name;
    friend bool operator==(const DeeplinksExecutionStepInfo&, const DeeplinksExecutionStepInfo&) = default;
    struct MarshalingReader {
        static DeeplinksExecutionStepInfo GetInstanceFromNative(const Marshaling_C_API_DeeplinksExecutionStepInfo& native);
    };
};

struct DeeplinksExecutionStepResult {
    DeeplinksExecutionStepOutcome Outcome = DeeplinksExecutionStepOutcome::RUVO_DEEPLINKS_STEP_OUTCOME_SUCCESS;
    std::int32_t Status = 0;
    friend bool operator==(const DeeplinksExecutionStepResult&, const DeeplinksExecutionStepResult&) = default;
    struct MarshalingReader {
        static DeeplinksExecutionStepResult GetInstanceFromNative(const Marshaling_C_API_DeeplinksExecutionStepResult& native);
    };
};

using ExecutionDataPtr = std::shared_ptr<DeeplinksExecutionData>;
using DeeplinksHandler =
    std::function<void(ExecutionDataPtr executionData, std::int64_t invocationResultCallbackId, std::int64_t callbackId)>;
using DeeplinksDeeplinkResolutionStartedCallback = std::function<void(Text deeplink)>;
using DeeplinksStepExecutingCallback = std::function<void(DeeplinksExecutionStepInfo info)>;
using DeeplinksStepCompletedCallback =
    std::function<void(DeeplinksExecutionStepInfo info, DeeplinksExecutionStepResult result)>;
using DeeplinksDeeplinkResolutionFinishedCallback =
    std::function<void(Text deeplink, DeeplinksDeeplinkResolutionOutcome outcome)>;

}  // namespace Vesk::RUVO::Deeplinks::Data
