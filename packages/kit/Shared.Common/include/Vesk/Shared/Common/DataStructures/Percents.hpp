#pragma once
// A percentage as a 32-bit float: 100 means the whole. Converts to a float as its
// ratio (From(50) converts to 0.5), not as the percentage.
#include <Runtime/Format.hpp>

#include <string>

namespace Vesk::Shared::Common {

class Percents {
public:
    static constexpr Percents From(const float percentage) noexcept { return Percents(percentage); }
    static constexpr Percents FromRatio(const float ratio) noexcept { return Percents(ratio * 100.0f); }

    constexpr float ToPercentage() const noexcept { return percentage_; }
    constexpr float ToRatio() const noexcept { return percentage_ / 100.0f; }
    constexpr operator float() const noexcept { return ToRatio(); }  // NOLINT: implicit on purpose

    // The percentage's invariant text followed by "%": "25%".
    std::string ToString() const { return Runtime::ToString(percentage_) + "%"; }

private:
    explicit constexpr Percents(const float percentage) noexcept : percentage_(percentage) {}

    float percentage_;
};

}  // namespace Vesk::Shared::Common
