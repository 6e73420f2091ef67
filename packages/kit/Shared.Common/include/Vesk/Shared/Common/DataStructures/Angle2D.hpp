#pragma once
// An angle, stored in radians as a 32-bit float. Made only through FromRadians and
// FromDegrees, so the unit is always named at the call.
namespace Vesk::Shared::Common {

class Angle2D {
public:
    static constexpr Angle2D FromRadians(const float angleInRadians) noexcept { return Angle2D(angleInRadians); }
    static constexpr Angle2D FromDegrees(const float angleInDegrees) noexcept {
        return Angle2D(angleInDegrees * DegreesToRadians);
    }

    constexpr float ToRadians() const noexcept { return angleInRadians_; }
    constexpr float ToDegrees() const noexcept { return angleInRadians_ * RadiansToDegrees; }

private:
    // The 32-bit floats nearest to pi/180 and 180/pi.
    static constexpr float DegreesToRadians = 0.017453292f;
    static constexpr float RadiansToDegrees = 57.29578f;

    explicit constexpr Angle2D(const float angleInRadians) noexcept : angleInRadians_(angleInRadians) {}

    float angleInRadians_;
};

}  // namespace Vesk::Shared::Common
