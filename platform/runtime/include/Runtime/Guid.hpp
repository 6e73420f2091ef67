#pragma once
// 128-bit identifiers: random version-4 values, the all-zero Empty, and the lower-case
// 8-4-4-4-12 text. Bytes are kept in the standard byte-array order (the first
// three groups little-endian), so ToByteArray matches what stored ids were derived from.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Runtime {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;
    // Fills 16 bytes with random data.
    using RandomSource = std::function<void(std::span<std::uint8_t, 16>)>;

    constexpr Guid() noexcept = default;
    constexpr explicit Guid(const Bytes& bytes) noexcept : bytes_(bytes) {}

    static constexpr Guid Empty() noexcept { return Guid(); }
    static Guid NewGuid();

    // Installs the random source NewGuid draws from; empty restores the default.
    static void SetRandomSource(RandomSource source);
    static void ResetRandomSourceForTests();

    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
    std::string ToString() const;
    // Accepts the 8-4-4-4-12 form (either case), optionally in braces, or 32 hex digits.
    static bool TryParse(std::string_view text, Guid& out);
    // Bad text throws FormatException.
    static Guid Parse(std::string_view text);

    constexpr const Bytes& ToByteArray() const noexcept { return bytes_; }
    bool IsEmpty() const noexcept { return *this == Guid(); }
    std::size_t Hash() const noexcept;

    friend constexpr bool operator==(const Guid&, const Guid&) noexcept = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) noexcept = default;

private:
    Bytes bytes_{};
};

}  // namespace Runtime

template <>
struct std::hash<Runtime::Guid> {
    std::size_t operator()(const Runtime::Guid& guid) const noexcept { return guid.Hash(); }
};
