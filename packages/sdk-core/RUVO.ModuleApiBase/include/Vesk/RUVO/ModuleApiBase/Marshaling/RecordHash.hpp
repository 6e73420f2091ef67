#pragma once
// The value hash of SDK records: h = 2, then h = h * 397 ^ part for every present
// property in declaration order, in wrapping 32-bit arithmetic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

class RecordHash {
public:
    void Add(const std::int32_t part) noexcept {
        hash_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash_) * 397u ^ static_cast<std::uint32_t>(part));
    }
    // Null strings and records are skipped, as absent properties are.
    void Add(const std::optional<std::string>& text) noexcept {
        if (text) {
            Add(Of(std::string_view(*text)));
        }
    }
    std::int32_t Value() const noexcept { return hash_; }

    static std::int32_t Of(const bool value) noexcept { return value ? 1 : 0; }
    static std::int32_t Of(const std::int32_t value) noexcept { return value; }
    static std::int32_t Of(const std::uint32_t value) noexcept { return static_cast<std::int32_t>(value); }
    static std::int32_t Of(const std::int64_t value) noexcept { return Of(static_cast<std::uint64_t>(value)); }
    static std::int32_t Of(const std::uint64_t value) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^ static_cast<std::uint32_t>(value >> 32));
    }
    // A deterministic text hash (FNV-1a over the UTF-8 bytes), the same in every run.
    static std::int32_t Of(const std::string_view text) noexcept {
        std::uint32_t h = 2166136261u;
        for (const char c : text) {
            h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        }
        return static_cast<std::int32_t>(h);
    }

private:
    std::int32_t hash_ = 2;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
