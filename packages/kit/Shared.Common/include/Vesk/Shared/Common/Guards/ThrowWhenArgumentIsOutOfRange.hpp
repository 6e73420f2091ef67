#pragma once
// OutOfRange (inclusive bounds) and IndexOutOfRange clauses.
#include <Runtime/Exceptions.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>

#include "Vesk/Shared/Common/Guards/IGuardClause.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsNull.hpp"
#include "Vesk/Shared/Common/Utilities/ValueText.hpp"

namespace Vesk::Shared::Common {

namespace Detail {

// Three-way comparison in the runtime's ordering: NaN below every number and equal
// to itself, -0 equal to +0.
template <typename T>
int CompareTo(const T& left, const T& right) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(left)) {
            return std::isnan(right) ? 0 : -1;
        }
        if (std::isnan(right)) {
            return 1;
        }
    }
    if (left < right) {
        return -1;
    }
    if (right < left) {
        return 1;
    }
    return 0;
}

[[noreturn]] void ThrowReversedBounds(GuardText parameterName, GuardText message, const std::string& minText,
                                      const std::string& maxText);
[[noreturn]] void ThrowOutOfRange(GuardText parameterName, GuardText message, const std::string& inputText,
                                  const std::string& minText, const std::string& maxText);
[[noreturn]] void ThrowNegativeIndex(GuardText message, int index);
[[noreturn]] void ThrowMissingIndex(GuardText message, int index, std::size_t count);

}  // namespace Detail

class ThrowWhenArgumentIsOutOfRange {
public:
    // Returns input when minValue <= input <= maxValue. Reversed bounds fail whatever
    // input is (message used when present); outside the range fails with an
    // argument-out-of-range error (message used when non-empty).
    template <typename T>
    static T OutOfRange(const IGuardClause& _, T input, GuardText parameterName,
                        const std::type_identity_t<T>& minValue, const std::type_identity_t<T>& maxValue,
                        GuardText message = std::nullopt) {
        (void)_;
        if (Detail::CompareTo(minValue, maxValue) > 0) {
            Detail::ThrowReversedBounds(parameterName, message, Detail::ValueText(minValue),
                                        Detail::ValueText(maxValue));
        }
        if (Detail::CompareTo(input, minValue) >= 0 && Detail::CompareTo(input, maxValue) <= 0) {
            return input;
        }
        Detail::ThrowOutOfRange(parameterName, message, Detail::ValueText(input), Detail::ValueText(minValue),
                                Detail::ValueText(maxValue));
    }

    // The element at index of items. A negative index fails before items is looked at;
    // no items fails with an argument-null error naming "items".
    template <typename List>
    static const auto& IndexOutOfRange(const IGuardClause& _, int index, const List* items,
                                       GuardText message = std::nullopt) {
        (void)_;
        if (index < 0) {
            Detail::ThrowNegativeIndex(message, index);
        }
        ThrowWhenArgumentIsNull::Null(IThrowGuardClause{}, items, "items");
        const std::size_t count = std::size(*items);
        if (static_cast<std::size_t>(index) >= count) {
            Detail::ThrowMissingIndex(message, index, count);
        }
        return (*items)[static_cast<std::size_t>(index)];
    }

    template <typename List>
    static const auto& IndexOutOfRange(const IGuardClause& _, int index, const List& items,
                                       GuardText message = std::nullopt) {
        return IndexOutOfRange(_, index, &items, message);
    }
};

}  // namespace Vesk::Shared::Common
