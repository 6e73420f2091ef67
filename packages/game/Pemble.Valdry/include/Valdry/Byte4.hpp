#pragma once
// byte4: four unsigned bytes (x, y, z, w), a grid position. On a grid x is the column,
// y the row, z the layer (1 top, 0 middle, 255 bottom) and w is spare. Arithmetic is per
// component and keeps the low 8 bits (wrap-around modulo 256); a zero divisor gives 0.
#include <array>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

namespace Valdry {

struct bool4 {
    bool x = false, y = false, z = false, w = false;
    bool operator==(const bool4&) const = default;
};

struct byte4 {
    std::uint8_t x = 0, y = 0, z = 0, w = 0;

    constexpr byte4() = default;
    constexpr byte4(std::uint8_t x_, std::uint8_t y_, std::uint8_t z_, std::uint8_t w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Each int keeps its low 8 bits.
    constexpr byte4(int x_, int y_, int z_, int w_)
        : x(Low(x_)), y(Low(y_)), z(Low(z_)), w(Low(w_)) {}
    // Each float is cut toward zero, then keeps its low 8 bits.
    byte4(const glm::vec3& v, std::uint8_t w_);

    static constexpr byte4 zero() { return {}; }
    static constexpr byte4 invalid() { return {255, 255, 255, 255}; }
    static constexpr byte4 forward() { return {0, 0, 1, 0}; }
    static constexpr byte4 back() { return {0, 0, 255, 0}; }
    static constexpr byte4 up() { return {0, 1, 0, 0}; }
    static constexpr byte4 down() { return {0, 255, 0, 0}; }
    static constexpr byte4 left() { return {255, 0, 0, 0}; }
    static constexpr byte4 right() { return {1, 0, 0, 0}; }

    // All four components equal (operator== compares per component instead).
    constexpr bool Equals(const byte4& o) const noexcept { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // h = x; h = h * 397 ^ y; ... in 32-bit wrap-around.
    std::int32_t GetHashCode() const noexcept;
    // "(x,y,z,w)".
    std::string ToString() const;

    static constexpr std::uint8_t Low(int v) noexcept { return static_cast<std::uint8_t>(static_cast<unsigned>(v) & 0xFFu); }
};

byte4 operator+(const byte4& a, const byte4& b);
byte4 operator-(const byte4& a, const byte4& b);
byte4 operator*(const byte4& a, const byte4& b);
byte4 operator/(const byte4& a, const byte4& b);
byte4 operator+(const byte4& a, int b);
byte4 operator-(const byte4& a, int b);
byte4 operator*(const byte4& a, int b);
// The component (0..255) divided by the signed divisor, truncated toward zero.
byte4 operator/(const byte4& a, int b);
byte4 operator+(const byte4& a, std::uint8_t b);
byte4 operator-(const byte4& a, std::uint8_t b);
byte4 operator*(const byte4& a, std::uint8_t b);
byte4 operator/(const byte4& a, std::uint8_t b);
byte4 operator+(std::uint8_t a, const byte4& b);
byte4 operator-(std::uint8_t a, const byte4& b);
byte4 operator*(std::uint8_t a, const byte4& b);
byte4 operator/(std::uint8_t a, const byte4& b);

// Per-component comparisons on the unsigned values.
bool4 operator==(const byte4& a, const byte4& b);
bool4 operator!=(const byte4& a, const byte4& b);
bool4 operator<(const byte4& a, const byte4& b);
bool4 operator<=(const byte4& a, const byte4& b);
bool4 operator>(const byte4& a, const byte4& b);
bool4 operator>=(const byte4& a, const byte4& b);
bool4 operator==(const byte4& a, int b);
bool4 operator!=(const byte4& a, int b);
bool4 operator<(const byte4& a, int b);
bool4 operator<=(const byte4& a, int b);
bool4 operator>(const byte4& a, int b);
bool4 operator>=(const byte4& a, int b);

}  // namespace Valdry
