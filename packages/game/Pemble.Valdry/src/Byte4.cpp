/*
 * Does grid-position arithmetic and comparison one component at a time, on ints. Each operator
 * hands a small function to a shared helper, which applies it to x, y, z and w. The arithmetic
 * helpers build their result through byte4's int constructor, where the wrap to 8 bits happens;
 * the comparison helpers give a bool4 and wrap nothing. The float constructor has its own path,
 * which cuts and wraps in double before narrowing.
 */
#include "Valdry/Byte4.hpp"

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace Valdry {

namespace {

// op has to return int, as that picks the int constructor and its wrap: 200 + 100 = 300 is stored
// as 44.
template <typename Op>
byte4 Each(const byte4& a, const byte4& b, Op op) {
    return byte4(op(a.x, b.x), op(a.y, b.y), op(a.z, b.z), op(a.w, b.w));
}

template <typename Op>
bool4 Compare(const byte4& a, const byte4& b, Op op) {
    return {op(int{a.x}, int{b.x}), op(int{a.y}, int{b.y}), op(int{a.z}, int{b.z}), op(int{a.w}, int{b.w})};
}

// b is compared as it stands, not cut to a byte: a component of 255 does not equal -1, and no
// component equals 256.
template <typename Op>
bool4 CompareScalar(const byte4& a, const int b, Op op) {
    return {op(int{a.x}, b), op(int{a.y}, b), op(int{a.z}, b), op(int{a.w}, b)};
}

// Byte-by-byte ops in int, wrapped by byte4's int constructor.
int Add(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
int Sub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
// Going through unsigned keeps a large scalar from overflowing a signed int, which would be
// undefined; the low 8 bits come out the same.
int Mul(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); }
// A component of 7 divided by -2 gives -3, which is stored as 253.
int Div(int a, int b) { return b == 0 ? 0 : a / b; }

byte4 ScalarOp(const byte4& a, int b, int (*op)(int, int)) {
    return byte4(op(a.x, b), op(a.y, b), op(a.z, b), op(a.w, b));
}
// Keeps the scalar on the left, which matters for Sub and Div: 10 - 3 is 7, where ScalarOp would
// work out 3 - 10 and store 249.
byte4 ScalarOpLeft(int a, const byte4& b, int (*op)(int, int)) {
    return byte4(op(a, b.x), op(a, b.y), op(a, b.z), op(a, b.w));
}

std::uint8_t FromFloat(float v) {
    // Toward zero first; values beyond int range keep only their low bits as well.
    const double truncated = std::trunc(static_cast<double>(v));
    // NaN and the infinities must leave here: fmod would make them NaN, and casting that to int is
    // undefined.
    if (!std::isfinite(truncated)) {
        return 0;
    }
    // The remainder keeps its sign and stays within -255 to 255, so the cast to int is defined:
    // 300.7 ends as 44, and -1.5 becomes -1, then 255.
    const double wrapped = std::fmod(truncated, 256.0);
    return byte4::Low(static_cast<int>(wrapped));
}

}  // namespace

byte4::byte4(const glm::vec3& v, const std::uint8_t w_) : x(FromFloat(v.x)), y(FromFloat(v.y)), z(FromFloat(v.z)), w(w_) {}

// Worked in unsigned because signed overflow is undefined. For (1,2,0,0) h goes 1, 399, 158403,
// 62885991.
std::int32_t byte4::GetHashCode() const noexcept {
    std::uint32_t h = x;
    h = (h * 397u) ^ y;
    h = (h * 397u) ^ z;
    h = (h * 397u) ^ w;
    return static_cast<std::int32_t>(h);
}

std::string byte4::ToString() const { return fmt::format("({},{},{},{})", x, y, z, w); }

byte4 operator+(const byte4& a, const byte4& b) { return Each(a, b, [](int l, int r) { return Add(l, r); }); }
byte4 operator-(const byte4& a, const byte4& b) { return Each(a, b, [](int l, int r) { return Sub(l, r); }); }
byte4 operator*(const byte4& a, const byte4& b) { return Each(a, b, [](int l, int r) { return Mul(l, r); }); }
byte4 operator/(const byte4& a, const byte4& b) { return Each(a, b, [](int l, int r) { return Div(l, r); }); }
byte4 operator+(const byte4& a, int b) { return ScalarOp(a, b, Add); }
byte4 operator-(const byte4& a, int b) { return ScalarOp(a, b, Sub); }
byte4 operator*(const byte4& a, int b) { return ScalarOp(a, b, Mul); }
byte4 operator/(const byte4& a, int b) { return ScalarOp(a, b, Div); }
byte4 operator+(const byte4& a, std::uint8_t b) { return ScalarOp(a, b, Add); }
byte4 operator-(const byte4& a, std::uint8_t b) { return ScalarOp(a, b, Sub); }
byte4 operator*(const byte4& a, std::uint8_t b) { return ScalarOp(a, b, Mul); }
byte4 operator/(const byte4& a, std::uint8_t b) { return ScalarOp(a, b, Div); }
byte4 operator+(std::uint8_t a, const byte4& b) { return ScalarOpLeft(a, b, Add); }
byte4 operator-(std::uint8_t a, const byte4& b) { return ScalarOpLeft(a, b, Sub); }
byte4 operator*(std::uint8_t a, const byte4& b) { return ScalarOpLeft(a, b, Mul); }
byte4 operator/(std::uint8_t a, const byte4& b) { return ScalarOpLeft(a, b, Div); }

bool4 operator==(const byte4& a, const byte4& b) { return Compare(a, b, std::equal_to<int>()); }
bool4 operator!=(const byte4& a, const byte4& b) { return Compare(a, b, std::not_equal_to<int>()); }
bool4 operator<(const byte4& a, const byte4& b) { return Compare(a, b, std::less<int>()); }
bool4 operator<=(const byte4& a, const byte4& b) { return Compare(a, b, std::less_equal<int>()); }
bool4 operator>(const byte4& a, const byte4& b) { return Compare(a, b, std::greater<int>()); }
bool4 operator>=(const byte4& a, const byte4& b) { return Compare(a, b, std::greater_equal<int>()); }
bool4 operator==(const byte4& a, int b) { return CompareScalar(a, b, std::equal_to<int>()); }
bool4 operator!=(const byte4& a, int b) { return CompareScalar(a, b, std::not_equal_to<int>()); }
bool4 operator<(const byte4& a, int b) { return CompareScalar(a, b, std::less<int>()); }
bool4 operator<=(const byte4& a, int b) { return CompareScalar(a, b, std::less_equal<int>()); }
bool4 operator>(const byte4& a, int b) { return CompareScalar(a, b, std::greater<int>()); }
bool4 operator>=(const byte4& a, int b) { return CompareScalar(a, b, std::greater_equal<int>()); }

}  // namespace Valdry
