#pragma once
// 32-bit arithmetic that wraps around like unchecked 32-bit integers,
// computed in unsigned types (signed overflow is undefined in C++), and the rounding
// and remainder rules the game code relies on.
#include <cmath>
#include <concepts>
#include <cstdint>

namespace Runtime {

constexpr std::int32_t WrapAdd(const std::int32_t a, const std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(const std::int32_t a, const std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapMul(const std::int32_t a, const std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapNeg(const std::int32_t a) noexcept {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

constexpr std::int64_t WrapAdd64(const std::int64_t a, const std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

constexpr std::int64_t WrapMul64(const std::int64_t a, const std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// hash * multiplier ^ value: the record-hash fold (397) and the string-hash lanes (33).
constexpr std::int32_t HashMulXor(const std::int32_t hash, const std::int32_t multiplier,
                                  const std::int32_t value) noexcept {
    return WrapMul(hash, multiplier) ^ value;
}

// hash * multiplier + value: the additive fold (23).
constexpr std::int32_t HashMulAdd(const std::int32_t hash, const std::int32_t multiplier,
                                  const std::int32_t value) noexcept {
    return WrapAdd(WrapMul(hash, multiplier), value);
}

// Field hashes: a 64-bit integer folds its halves, a bool is 1/0.
constexpr std::int32_t HashOf(const std::int64_t value) noexcept {
    const auto bits = static_cast<std::uint64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}
constexpr std::int32_t HashOf(const bool value) noexcept { return value ? 1 : 0; }
constexpr std::int32_t HashOf(const std::int32_t value) noexcept { return value; }
constexpr std::int32_t HashOf(const std::uint32_t value) noexcept { return static_cast<std::int32_t>(value); }

// Round half to even, the default rounding (default FP environment).
inline double RoundHalfEven(const double value) noexcept { return std::nearbyint(value); }
inline float RoundHalfEven(const float value) noexcept { return std::nearbyint(value); }

// Round half away from zero.
inline double RoundHalfAwayFromZero(const double value) noexcept { return std::round(value); }
inline float RoundHalfAwayFromZero(const float value) noexcept { return std::round(value); }

// c % d with the two cases C++ leaves undefined made explicit: a zero divisor leaves c as
// it is, and -1 gives 0 (INT_MIN % -1 overflows otherwise).
template <std::integral I>
constexpr I Remainder(const I c, const I d) noexcept {
    if (d == 0) {
        return c;
    }
    if constexpr (std::is_signed_v<I>) {
        if (d == -1) {
            return 0;
        }
    }
    return static_cast<I>(c % d);
}

}  // namespace Runtime
