#pragma once
// A step of a funnel for tracking, ordered by level, step and sub-step.
#include <cstdint>
#include <string>
#include <utility>

namespace Vesk::Shared::EngineCommon::Services {

struct FunnelEvent {
    FunnelEvent(std::string stepName, const std::int32_t levelOrdinal, const std::int32_t stepNumber,
                const std::int32_t stepSubNumber)
        : StepName(std::move(stepName)), LevelOrdinal(levelOrdinal), StepNumber(stepNumber), StepSubNumber(stepSubNumber) {}

    std::string StepName;
    std::int32_t LevelOrdinal;
    std::int32_t StepNumber;
    std::int32_t StepSubNumber;

    std::int32_t EventOrdinal() const noexcept { return CalculateEventOrdinalFrom(LevelOrdinal, StepNumber, StepSubNumber); }

    // level x 1,000,000 + step x 1,000 + sub-step in 32-bit arithmetic that wraps on
    // overflow (computed unsigned: signed overflow is undefined in C++).
    static std::int32_t CalculateEventOrdinalFrom(const std::int32_t levelOrdinal, const std::int32_t stepNumber,
                                                  const std::int32_t stepSubNumber) noexcept {
        const std::uint32_t ordinal = static_cast<std::uint32_t>(levelOrdinal) * 1'000'000u +
                                      static_cast<std::uint32_t>(stepNumber) * 1'000u +
                                      static_cast<std::uint32_t>(stepSubNumber);
        return static_cast<std::int32_t>(ordinal);
    }
};

}  // namespace Vesk::Shared::EngineCommon::Services
