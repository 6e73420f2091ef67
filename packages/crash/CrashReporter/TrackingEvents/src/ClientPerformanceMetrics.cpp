/*
 * Turns client performance measurements and device details into JSON event text, with one numeric
 * id per kind of event. Each event has two forms: Builder takes the user id and install id from
 * the caller, while AutoCompletingBuilder leaves both out and marks their positions in a second
 * list, the fill. Both forms list the values in a fixed order and go through Make to
 * JsonUtil::CreateEventJson, which returns the text. The values carry no names, so position alone
 * identifies them, and the two forms of an event must agree on id, order and count. No state is
 * kept between calls.
 */
#include "ClientPerformanceMetrics/ClientPerformanceMetrics.hpp"

namespace ClientPerformanceMetrics {

using Vesk::Tracking::AutoFill;
using Vesk::Tracking::EventValue;
using Vesk::Tracking::EventValues;
using Vesk::Tracking::NullFill;

namespace {

// Uses the three-argument form of CreateEventJson, so these events pass no category, unlike the
// Make helpers for the Economy and Gameplay events. The lengths of the two lists are not compared
// here, so each caller must pass a fill with as many entries as there are parameters.
std::string Make(std::int32_t id, EventValues parameters, EventValues fill) {
    return JsonUtil::CreateEventJson(id, parameters, fill);
}

}  // namespace

// The value travels as a float in slot 5, counting slots from 0. PerformanceMetricSingleValue3 has
// the same layout but takes the value as Text.
std::string Builder::PerformanceMetricSingleValue2(std::int64_t coreUserId, const Text& installId,
                                                   std::int64_t timeSeconds, std::int32_t metricId,
                                                   std::int32_t contextId, float metricValue,
                                                   const Text& extraInfo) {
    // The caller has supplied both ids, so no slot is marked for filling and NullFill(7) gives one
    // default entry per value. Adding an eighth value means raising this count as well.
    return Make(354403,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(metricValue),
                            EventValue(extraInfo)},
                NullFill(7));
}

// Takes five arguments but sends seven values. The slots of the two ids are kept, so timeSeconds
// still lands in slot 2, as it does in the Builder form.
std::string AutoCompletingBuilder::PerformanceMetricSingleValue2(std::int64_t timeSeconds,
                                                                 std::int32_t metricId,
                                                                 std::int32_t contextId, float metricValue,
                                                                 const Text& extraInfo) {
    // AutoFill(7, true) sets fill[0] to FillCoreUserId and fill[1] to FillInstallId and leaves
    // slots 2 to 6 at their default. The constants in the first two slots must stay: without them
    // timeSeconds would move to slot 0, under the user id marker.
    return Make(354403,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(metricValue),
                            EventValue(extraInfo)},
                AutoFill(7, true));
}

// The average, variance, minimum, maximum and sample count arrive already computed. Nothing here
// checks that they agree, for instance that metricMin is not above metricMax, so that is up to the
// caller.
std::string Builder::PerformanceMetricAggregated2(std::int64_t coreUserId, const Text& installId,
                                                  std::int64_t timeSeconds, std::int32_t metricId,
                                                  std::int32_t contextId, float measurementDuration,
                                                  float metricAverage, float metricVariance, float metricMin,
                                                  float metricMax, std::int32_t samplesCount,
                                                  const Text& metricBuckets, const Text& extraInfo) {
    // The four statistics in slots 6 to 9 are all floats, so swapping two of them would still
    // compile but would change the meaning of the event.
    return Make(354404,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(measurementDuration),
                            EventValue(metricAverage), EventValue(metricVariance), EventValue(metricMin),
                            EventValue(metricMax), EventValue(samplesCount), EventValue(metricBuckets),
                            EventValue(extraInfo)},
                NullFill(13));
}

// Eleven arguments become thirteen values, each landing two slots after its place in this
// signature. Counting from 0, samplesCount is argument 8 and goes to slot 10.
std::string AutoCompletingBuilder::PerformanceMetricAggregated2(
    std::int64_t timeSeconds, std::int32_t metricId, std::int32_t contextId, float measurementDuration,
    float metricAverage, float metricVariance, float metricMin, float metricMax, std::int32_t samplesCount,
    const Text& metricBuckets, const Text& extraInfo) {
    // The id has to equal the one in the Builder form because both describe the same thirteen-slot
    // layout. Only the first two values and the fill differ.
    return Make(354404,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(measurementDuration),
                            EventValue(metricAverage), EventValue(metricVariance), EventValue(metricMin),
                            EventValue(metricMax), EventValue(samplesCount), EventValue(metricBuckets),
                            EventValue(extraInfo)},
                AutoFill(13, true));
}

// Keeps the slot order of PerformanceMetricAggregated2, but the statistics and the sample count in
// slots 6 to 10 are Text instead of numbers. They are passed on without being parsed, so their
// format is settled by the caller. measurementDuration remains a single float.
std::string Builder::PerformanceMetricAggregatedOverTime2(std::int64_t coreUserId, const Text& installId,
                                                          std::int64_t timeSeconds, std::int32_t metricId,
                                                          std::int32_t contextId, float measurementDuration,
                                                          const Text& metricAverage,
                                                          const Text& metricVariance, const Text& metricMin,
                                                          const Text& metricMax, const Text& samplesCount,
                                                          const Text& metricBuckets, const Text& extraInfo) {
    // Both aggregated layouts have thirteen slots, so the id is what tells them apart: 354405
    // means slots 6 to 10 hold text, 354404 means they hold numbers.
    return Make(354405,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(measurementDuration),
                            EventValue(metricAverage), EventValue(metricVariance), EventValue(metricMin),
                            EventValue(metricMax), EventValue(samplesCount), EventValue(metricBuckets),
                            EventValue(extraInfo)},
                NullFill(13));
}

// The last seven arguments, from metricAverage to extraInfo, are all Text, so the compiler cannot
// catch two of them being swapped at a call.
std::string AutoCompletingBuilder::PerformanceMetricAggregatedOverTime2(
    std::int64_t timeSeconds, std::int32_t metricId, std::int32_t contextId, float measurementDuration,
    const Text& metricAverage, const Text& metricVariance, const Text& metricMin, const Text& metricMax,
    const Text& samplesCount, const Text& metricBuckets, const Text& extraInfo) {
    // The fill marks slots 0 and 1 and leaves the other eleven at their default, which matches the
    // values supplied by the caller.
    return Make(354405,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(measurementDuration),
                            EventValue(metricAverage), EventValue(metricVariance), EventValue(metricMin),
                            EventValue(metricMax), EventValue(samplesCount), EventValue(metricBuckets),
                            EventValue(extraInfo)},
                AutoFill(13, true));
}

// Matches PerformanceMetricSingleValue2 slot for slot, except that metricValue in slot 5 is Text,
// so a value that does not fit a float can be sent.
std::string Builder::PerformanceMetricSingleValue3(std::int64_t coreUserId, const Text& installId,
                                                   std::int64_t timeSeconds, std::int32_t metricId,
                                                   std::int32_t contextId, const Text& metricValue,
                                                   const Text& extraInfo) {
    // The id differs from 354403, which lets a reader know whether slot 5 holds text or a float
    // before looking at it.
    return Make(354406,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(metricValue),
                            EventValue(extraInfo)},
                NullFill(7));
}

// metricValue and extraInfo are neighbours of the same type here, so their order at the call
// decides which becomes slot 5 and which slot 6.
std::string AutoCompletingBuilder::PerformanceMetricSingleValue3(std::int64_t timeSeconds,
                                                                 std::int32_t metricId,
                                                                 std::int32_t contextId,
                                                                 const Text& metricValue,
                                                                 const Text& extraInfo) {
    // The count of 7 covers the two marked ids plus the five arguments.
    return Make(354406,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(timeSeconds),
                            EventValue(metricId), EventValue(contextId), EventValue(metricValue),
                            EventValue(extraInfo)},
                AutoFill(7, true));
}

// There is no time or metric id in this event. contextId follows the ids in slot 2, where the
// metric events carry timeSeconds, so a slot can be interpreted only once the event id is known.
std::string Builder::PerformanceMetricDeviceInfoMultipleValue(std::int64_t coreUserId, const Text& installId,
                                                              std::int32_t contextId, const Text& deviceModel,
                                                              const Text& deviceCPU, const Text& deviceMemory,
                                                              const Text& deviceOS, const Text& deviceGPU,
                                                              const Text& deviceGraphicsVersion,
                                                              const Text& extraInfo) {
    // Six device descriptions fill slots 3 to 8 and extraInfo closes the list in slot 9, which
    // makes the ten entries of the fill.
    return Make(354407,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(contextId),
                            EventValue(deviceModel), EventValue(deviceCPU), EventValue(deviceMemory),
                            EventValue(deviceOS), EventValue(deviceGPU), EventValue(deviceGraphicsVersion),
                            EventValue(extraInfo)},
                NullFill(10));
}

// All arguments after contextId are Text. The sequence is model, CPU, memory, OS, GPU, graphics
// version, and a changed order here would have to be repeated in the Builder form.
std::string AutoCompletingBuilder::PerformanceMetricDeviceInfoMultipleValue(
    std::int32_t contextId, const Text& deviceModel, const Text& deviceCPU, const Text& deviceMemory,
    const Text& deviceOS, const Text& deviceGPU, const Text& deviceGraphicsVersion, const Text& extraInfo) {
    // Marks the two ids and leaves the eight slots taken from the arguments at their default.
    return Make(354407,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(contextId),
                            EventValue(deviceModel), EventValue(deviceCPU), EventValue(deviceMemory),
                            EventValue(deviceOS), EventValue(deviceGPU), EventValue(deviceGraphicsVersion),
                            EventValue(extraInfo)},
                AutoFill(10, true));
}

// The shortest event in this namespace: it carries neither a time nor a context, so
// detectionMethod comes directly after the ids in slot 2.
std::string Builder::PerformanceMetricDeviceInfoGraphicsTierSingleValue(std::int64_t coreUserId,
                                                                        const Text& installId,
                                                                        const Text& detectionMethod,
                                                                        const Text& detectedTier,
                                                                        const Text& extraInfo) {
    // Five values and five fill entries, none of them marked.
    return Make(354408,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(detectionMethod),
                            EventValue(detectedTier), EventValue(extraInfo)},
                NullFill(5));
}

// The three arguments go to slots 2, 3 and 4.
std::string AutoCompletingBuilder::PerformanceMetricDeviceInfoGraphicsTierSingleValue(
    const Text& detectionMethod, const Text& detectedTier, const Text& extraInfo) {
    // With a count of 5, AutoFill marks the first two slots and three default entries remain, one
    // for each argument.
    return Make(354408,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()),
                            EventValue(detectionMethod), EventValue(detectedTier), EventValue(extraInfo)},
                AutoFill(5, true));
}

// This is the layout of event 354408 with contextId inserted at slot 2, which moves
// detectionMethod, detectedTier and extraInfo from slots 2 to 4 to slots 3 to 5.
std::string Builder::PerformanceMetricGraphicsTierMultipleValue(std::int64_t coreUserId,
                                                                const Text& installId, std::int32_t contextId,
                                                                const Text& detectionMethod,
                                                                const Text& detectedTier,
                                                                const Text& extraInfo) {
    // The extra contextId is why the count is 6 here and 5 for event 354408.
    return Make(354409,
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(contextId),
                            EventValue(detectionMethod), EventValue(detectedTier), EventValue(extraInfo)},
                NullFill(6));
}

// contextId is the first argument but the third value sent, since the two id slots come before it.
std::string AutoCompletingBuilder::PerformanceMetricGraphicsTierMultipleValue(std::int32_t contextId,
                                                                              const Text& detectionMethod,
                                                                              const Text& detectedTier,
                                                                              const Text& extraInfo) {
    // The four arguments fill slots 2 to 5, behind the two marked ids.
    return Make(354409,
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(contextId),
                            EventValue(detectionMethod), EventValue(detectedTier), EventValue(extraInfo)},
                AutoFill(6, true));
}

// The widest event in this namespace. processorFrequency, processorCount and systemMemorySize are
// three 32-bit integers in a row, in slots 7 to 9, so the types give no help if they are passed in
// the wrong order. Units are not converted or recorded here.
std::string Builder::PerformanceMetricDeviceInfo(
    std::int64_t coreUserId, const Text& installId, std::int32_t resolutionWidth,
    std::int32_t resolutionHeight, float screenDPI, const Text& os, const Text& processorType,
    std::int32_t processorFrequency, std::int32_t processorCount, std::int32_t systemMemorySize,
    const Text& deviceModel, const Text& deviceType, std::int32_t graphicsMemorySize,
    const Text& graphicsDeviceName, const Text& graphicsDeviceVersion, std::int32_t graphicsShaderLevel,
    bool graphicsMultiThreaded, const Text& extraInfo) {
    // graphicsMultiThreaded stays a bool in slot 16. EventJsonWriter::WriteValue writes that type
    // as true or false, not as 1 or 0.
    return Make(
        354410,
        EventValues{EventValue(coreUserId), EventValue(installId), EventValue(resolutionWidth),
                    EventValue(resolutionHeight), EventValue(screenDPI), EventValue(os),
                    EventValue(processorType), EventValue(processorFrequency), EventValue(processorCount),
                    EventValue(systemMemorySize), EventValue(deviceModel), EventValue(deviceType),
                    EventValue(graphicsMemorySize), EventValue(graphicsDeviceName),
                    EventValue(graphicsDeviceVersion), EventValue(graphicsShaderLevel),
                    EventValue(graphicsMultiThreaded), EventValue(extraInfo)},
        NullFill(18));
}

// Sixteen arguments become eighteen values, so resolutionWidth is in slot 2 and extraInfo in slot
// 17, the same places as in the Builder form.
std::string AutoCompletingBuilder::PerformanceMetricDeviceInfo(
    std::int32_t resolutionWidth, std::int32_t resolutionHeight, float screenDPI, const Text& os,
    const Text& processorType, std::int32_t processorFrequency, std::int32_t processorCount,
    std::int32_t systemMemorySize, const Text& deviceModel, const Text& deviceType,
    std::int32_t graphicsMemorySize, const Text& graphicsDeviceName, const Text& graphicsDeviceVersion,
    std::int32_t graphicsShaderLevel, bool graphicsMultiThreaded, const Text& extraInfo) {
    // A new field has to be added to this list and to the Builder list at the same position, and
    // both counts of 18 raised with it.
    return Make(
        354410,
        EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(resolutionWidth),
                    EventValue(resolutionHeight), EventValue(screenDPI), EventValue(os),
                    EventValue(processorType), EventValue(processorFrequency), EventValue(processorCount),
                    EventValue(systemMemorySize), EventValue(deviceModel), EventValue(deviceType),
                    EventValue(graphicsMemorySize), EventValue(graphicsDeviceName),
                    EventValue(graphicsDeviceVersion), EventValue(graphicsShaderLevel),
                    EventValue(graphicsMultiThreaded), EventValue(extraInfo)},
        AutoFill(18, true));
}

}  // namespace ClientPerformanceMetrics
