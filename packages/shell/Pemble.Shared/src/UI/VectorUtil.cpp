/*
 * Picks random points in or on circles and ovals around a center, keeping the center's z. Angles
 * are given in degrees.
 */
#include "Pemble/Shared/UI/VectorUtil.hpp"

#include <Engine/Random.hpp>

#include <cmath>
#include <numbers>

namespace Pemble::Shared {

namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

Engine::Vector3 VectorUtil::GetCirclePosition(const Engine::Vector3& center, const float radius) {
    const float a = Engine::Random::value() * 360.0f * DegToRad;
    // Two independent radii keep the point inside the circle but do not spread it evenly.
    const float r1 = Engine::Random::Range(0.0f, radius);
    const float r2 = Engine::Random::Range(0.0f, radius);
    return {center.x + r1 * std::sin(a), center.y + r2 * std::cos(a), center.z};
}

// Zero degrees points to +y and angles grow towards +x. With angle and directionAngle both 180, a
// random 1/3 gives t = 60, offset 30 and direction 210; 2/3 gives t = 120, offset -60 and
// direction 120.
Engine::Vector3 VectorUtil::GetCircleEdgeAnglePosition(const Engine::Vector3& center, const float radius,
                                                       const float angle, const float directionAngle) {
    const float t = ClampAngle(angle) * Engine::Random::value();
    const float offset = t * (t > angle * 0.5f ? -0.5f : 0.5f);
    const float a = (offset + directionAngle) * DegToRad;
    return {center.x + radius * std::sin(a), center.y + radius * std::cos(a), center.z};
}

Engine::Vector3 VectorUtil::GetOvalPosition(const Engine::Vector3& center, const Engine::Vector2& size,
                                            const float angle) {
    const float u = Engine::Random::value();
    const float v = Engine::Random::value();
    const float theta = 2.0f * std::numbers::pi_v<float> * v;
    // The square root spreads points evenly by area: u = 0.25 lands at half the extent.
    const float x = size.x * std::sqrt(u) * std::cos(theta);
    const float y = size.y * std::sqrt(u) * std::sin(theta);
    const float phi = angle * DegToRad;
    const float rotatedX = x * std::cos(phi) - y * std::sin(phi);
    const float rotatedY = x * std::sin(phi) + y * std::cos(phi);
    return {center.x + rotatedX, center.y + rotatedY, center.z};
}

// The sign is kept: 450 gives 90, -450 gives -90, and 360 gives 0.
float VectorUtil::ClampAngle(const float angle) { return std::fmod(angle, 360.0f); }

}  // namespace Pemble::Shared
