/*
 * Rejects a zero argument through overloads per numeric type, each returning its input's own type
 * so the check can sit inside an initializer.
 */
#pragma once
// Zero clause for 32/64-bit integers and floating point. NaN is not zero; -0 is.
#include <cstdint>

#include "Vesk/Shared/Common/Guards/IGuardClause.hpp"

namespace Vesk::Shared::Common {

class ThrowWhenArgumentIsZero {
public:
    // A short promotes to this overload; an unsigned int converts equally well to several, so that
    // call is ambiguous.
    static std::int32_t Zero(const IGuardClause& _, std::int32_t input, GuardText parameterName,
                             GuardText message = std::nullopt);
    static std::int64_t Zero(const IGuardClause& _, std::int64_t input, GuardText parameterName,
                             GuardText message = std::nullopt);
    static float Zero(const IGuardClause& _, float input, GuardText parameterName, GuardText message = std::nullopt);
    static double Zero(const IGuardClause& _, double input, GuardText parameterName,
                       GuardText message = std::nullopt);
};

}  // namespace Vesk::Shared::Common
