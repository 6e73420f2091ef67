/*
 * Declares sign checks overloaded by numeric type, so that a value is tested and handed back
 * without changing type. Calls usually arrive through the IGuardClause members, which supply the
 * entry as the first argument.
 */
#pragma once
// Negative and NegativeOrZero clauses for 32/64-bit integers and floating point.
// NaN orders below every number; -0 orders equal to +0.
#include <cstdint>

#include "Vesk/Shared/Common/Guards/IGuardClause.hpp"

namespace Vesk::Shared::Common {

class ThrowWhenArgumentIsNegative {
public:
    // parameterName has no default, unlike in the null clauses: pass a name or std::nullopt.
    static std::int32_t Negative(const IGuardClause& _, std::int32_t input, GuardText parameterName,
                                 GuardText message = std::nullopt);
    // Keeps values such as 5000000000, which do not fit the 32-bit overload, intact.
    static std::int64_t Negative(const IGuardClause& _, std::int64_t input, GuardText parameterName,
                                 GuardText message = std::nullopt);
    // Without this overload a float would promote to double and come back as one.
    static float Negative(const IGuardClause& _, float input, GuardText parameterName,
                          GuardText message = std::nullopt);
    static double Negative(const IGuardClause& _, double input, GuardText parameterName,
                           GuardText message = std::nullopt);

    // A short promotes to int and lands here; an unsigned int matches no overload best and does
    // not compile.
    static std::int32_t NegativeOrZero(const IGuardClause& _, std::int32_t input, GuardText parameterName,
                                       GuardText message = std::nullopt);
    static std::int64_t NegativeOrZero(const IGuardClause& _, std::int64_t input, GuardText parameterName,
                                       GuardText message = std::nullopt);
    static float NegativeOrZero(const IGuardClause& _, float input, GuardText parameterName,
                                GuardText message = std::nullopt);
    static double NegativeOrZero(const IGuardClause& _, double input, GuardText parameterName,
                                 GuardText message = std::nullopt);
};

}  // namespace Vesk::Shared::Common
