/*
 * Declares functions that turn typed arguments into the text of one performance-metrics event.
 * Builder takes the core user id and install id from the caller, while AutoCompletingBuilder
 * offers the same events without those two parameters, for the case where the tracking module
 * fills them in. JsonUtil fixes the layout for this catalogue, which has neither category nor
 * debug group. The functions are static, so no object has to be created first. No builder
 * signature has an event id, so a caller picks the event by picking the function.
 */
#pragma once
// Generated tracking-event catalogue: one builder per event, returning the event text.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/Tracking/EventJson.hpp"

namespace ClientPerformanceMetrics {

using Text = std::optional<std::string>;

// Publishes one of the two protected creators of the shared writer, so code outside the class
// hierarchy can build text for this catalogue without choosing between the layouts.
class JsonUtil : public Vesk::Tracking::EventJsonWriter {
public:
    // The result has the form {"ver":2,"id":<id>,"params":[...],"fill":[...]}. parameters supplies
    // the params list and autoCompleteTypes the fill list, and since both have the same type,
    // swapping them still compiles.
    static std::string CreateEventJson(std::int32_t id, const Vesk::Tracking::EventValues& parameters,
                                       const Vesk::Tracking::EventValues& autoCompleteTypes) {
        return CreateEventJsonWithoutCategory(id, parameters, autoCompleteTypes);
    }
};

// For callers that know both ids. The declared parameter types matter, because EventValue chooses
// its kind from the exact type: a short passed as metricId is converted to int32 at the call and
// is a number, whereas an EventValue made directly from a short would hold text. An unset Text
// gives a null value, which differs from an empty string.
class Builder {
public:
    // metricId and contextId are neighbouring int32 values, so the compiler does not notice a
    // swap. A PerformanceMetricId is a scoped enum and needs a cast; STD_PACKET_LOSS becomes 108.
    static std::string PerformanceMetricSingleValue2(std::int64_t coreUserId, const Text& installId,
                                                     std::int64_t timeSeconds, std::int32_t metricId,
                                                     std::int32_t contextId, float metricValue,
                                                     const Text& extraInfo);
    // Carries one summary of a measurement as plain numbers. The five floats from
    // measurementDuration to metricMax are told apart by position alone, so their order at the
    // call has to follow this declaration exactly.
    static std::string PerformanceMetricAggregated2(std::int64_t coreUserId, const Text& installId,
                                                    std::int64_t timeSeconds, std::int32_t metricId,
                                                    std::int32_t contextId, float measurementDuration,
                                                    float metricAverage, float metricVariance,
                                                    float metricMin, float metricMax,
                                                    std::int32_t samplesCount, const Text& metricBuckets,
                                                    const Text& extraInfo);
    // Unlike PerformanceMetricAggregated2, the average, variance, minimum, maximum and sample
    // count are texts here, so the caller formats them and can leave each one unset. Only
    // measurementDuration stays a float.
    static std::string PerformanceMetricAggregatedOverTime2(std::int64_t coreUserId, const Text& installId,
                                                            std::int64_t timeSeconds, std::int32_t metricId,
                                                            std::int32_t contextId, float measurementDuration,
                                                            const Text& metricAverage,
                                                            const Text& metricVariance, const Text& metricMin,
                                                            const Text& metricMax, const Text& samplesCount,
                                                            const Text& metricBuckets, const Text& extraInfo);
    // metricValue is text here. A float, as in PerformanceMetricSingleValue2, cannot hold each
    // large integer exactly: 16777217 becomes 16777216, while text keeps the digits the caller
    // wrote.
    static std::string PerformanceMetricSingleValue3(std::int64_t coreUserId, const Text& installId,
                                                     std::int64_t timeSeconds, std::int32_t metricId,
                                                     std::int32_t contextId, const Text& metricValue,
                                                     const Text& extraInfo);
    // Has a contextId but no time parameter, and takes each device property as text, including the
    // memory that PerformanceMetricDeviceInfo takes as an int32.
    static std::string PerformanceMetricDeviceInfoMultipleValue(
        std::int64_t coreUserId, const Text& installId, std::int32_t contextId, const Text& deviceModel,
        const Text& deviceCPU, const Text& deviceMemory, const Text& deviceOS, const Text& deviceGPU,
        const Text& deviceGraphicsVersion, const Text& extraInfo);
    // Has no contextId, which is the one difference in parameters from
    // PerformanceMetricGraphicsTierMultipleValue.
    static std::string PerformanceMetricDeviceInfoGraphicsTierSingleValue(std::int64_t coreUserId,
                                                                          const Text& installId,
                                                                          const Text& detectionMethod,
                                                                          const Text& detectedTier,
                                                                          const Text& extraInfo);
    static std::string PerformanceMetricGraphicsTierMultipleValue(
        std::int64_t coreUserId, const Text& installId, std::int32_t contextId, const Text& detectionMethod,
        const Text& detectedTier, const Text& extraInfo);
    // The sizes are int32 and end at 2147483647, so a count of bytes from 2 GiB upward would not
    // fit; the caller has to use a larger unit. graphicsMultiThreaded stays a bool in EventValue,
    // whose integer constructor excludes bool.
    static std::string PerformanceMetricDeviceInfo(
        std::int64_t coreUserId, const Text& installId, std::int32_t resolutionWidth,
        std::int32_t resolutionHeight, float screenDPI, const Text& os, const Text& processorType,
        std::int32_t processorFrequency, std::int32_t processorCount, std::int32_t systemMemorySize,
        const Text& deviceModel, const Text& deviceType, std::int32_t graphicsMemorySize,
        const Text& graphicsDeviceName, const Text& graphicsDeviceVersion, std::int32_t graphicsShaderLevel,
        bool graphicsMultiThreaded, const Text& extraInfo);
};

class AutoCompletingBuilder {
public:
    static std::string PerformanceMetricSingleValue2(std::int64_t timeSeconds, std::int32_t metricId,
                                                     std::int32_t contextId, float metricValue,
                                                     const Text& extraInfo);
    static std::string PerformanceMetricAggregated2(std::int64_t timeSeconds, std::int32_t metricId,
                                                    std::int32_t contextId, float measurementDuration,
                                                    float metricAverage, float metricVariance,
                                                    float metricMin, float metricMax,
                                                    std::int32_t samplesCount, const Text& metricBuckets,
                                                    const Text& extraInfo);
    static std::string PerformanceMetricAggregatedOverTime2(std::int64_t timeSeconds, std::int32_t metricId,
                                                            std::int32_t contextId, float measurementDuration,
                                                            const Text& metricAverage,
                                                            const Text& metricVariance, const Text& metricMin,
                                                            const Text& metricMax, const Text& samplesCount,
                                                            const Text& metricBuckets, const Text& extraInfo);
    static std::string PerformanceMetricSingleValue3(std::int64_t timeSeconds, std::int32_t metricId,
                                                     std::int32_t contextId, const Text& metricValue,
                                                     const Text& extraInfo);
    // With both ids gone, contextId comes first and the seven texts after it are told apart by
    // position alone.
    static std::string PerformanceMetricDeviceInfoMultipleValue(
        std::int32_t contextId, const Text& deviceModel, const Text& deviceCPU, const Text& deviceMemory,
        const Text& deviceOS, const Text& deviceGPU, const Text& deviceGraphicsVersion,
        const Text& extraInfo);
    static std::string PerformanceMetricDeviceInfoGraphicsTierSingleValue(const Text& detectionMethod,
                                                                          const Text& detectedTier,
                                                                          const Text& extraInfo);
    static std::string PerformanceMetricGraphicsTierMultipleValue(std::int32_t contextId,
                                                                  const Text& detectionMethod,
                                                                  const Text& detectedTier,
                                                                  const Text& extraInfo);
    static std::string PerformanceMetricDeviceInfo(
        std::int32_t resolutionWidth, std::int32_t resolutionHeight, float screenDPI, const Text& os,
        const Text& processorType, std::int32_t processorFrequency, std::int32_t processorCount,
        std::int32_t systemMemorySize, const Text& deviceModel, const Text& deviceType,
        std::int32_t graphicsMemorySize, const Text& graphicsDeviceName, const Text& graphicsDeviceVersion,
        std::int32_t graphicsShaderLevel, bool graphicsMultiThreaded, const Text& extraInfo);
};

}  // namespace ClientPerformanceMetrics
