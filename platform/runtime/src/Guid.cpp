/*
 * Creates, prints, parses and hashes 16-byte identifiers. New ones take their bytes from an
 * installed source when there is one and otherwise from a per-thread generator, and then have
 * their version and variant bits forced. Printing and parsing go through the same index table, so
 * printed text parses back to the same bytes. The installed source is process-wide and guarded by
 * a mutex.
 */
#include "Runtime/Guid.hpp"

#include <mutex>
#include <random>

#include "Runtime/Exceptions.hpp"
#include "Runtime/Text.hpp"

namespace Runtime {
namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

Guid::RandomSource& InstalledSource() {
    static Guid::RandomSource source;
    return source;
}

// Each thread seeds its own engine once, from two device draws joined into one 64-bit seed, so
// filling the bytes needs no lock.
void DefaultRandom(const std::span<std::uint8_t, 16> bytes) {
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = engine();
        for (std::size_t j = 0; j < 8; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word);
            word >>= 8;
        }
    }
}

// Text order of the bytes: the first three groups are stored little-endian.
constexpr std::array<std::size_t, 16> TextOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

Guid Guid::NewGuid() {
    RandomSource source;
    {
        // Copying the source under the lock and calling it afterwards lets it call SetRandomSource
        // itself without deadlock.
        const std::lock_guard lock(SourceMutex());
        source = InstalledSource();
    }
    Bytes bytes{};
    if (source) {
        source(std::span<std::uint8_t, 16>(bytes));
    } else {
        DefaultRandom(std::span<std::uint8_t, 16>(bytes));
    }
    // Version 4 (random) and the RFC 4122 variant.
    bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
    // Keeping six bits and setting the top two to 10 makes the fourth group start with 8, 9, a or
    // b: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

void Guid::SetRandomSource(RandomSource source) {
    const std::lock_guard lock(SourceMutex());
    InstalledSource() = std::move(source);
}

// An empty function tests false in NewGuid, which brings DefaultRandom back.
void Guid::ResetRandomSourceForTests() { SetRandomSource({}); }

std::string Guid::ToString() const {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < TextOrder.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        // Stored bytes 33 22 11 00 print as 00112233.
        const std::uint8_t byte = bytes_[TextOrder[i]];
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0xF]);
    }
    return text;
}

bool Guid::TryParse(std::string_view text, Guid& out) {
    // Braces are accepted only around the dashed form; 32 plain digits in braces are 34 characters
    // and fail the length test.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    // The two lengths match what the loop consumes, 32 digits with or without 4 hyphens, so its
    // reads stay inside the text.
    const bool dashed = text.size() == 36;
    if (!dashed && text.size() != 32) {
        return false;
    }
    Bytes bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < TextOrder.size(); ++i) {
        if (dashed && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') {
                return false;
            }
            ++pos;
        }
        const int high = HexDigitValue(text[pos]);
        const int low = HexDigitValue(text[pos + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[TextOrder[i]] = static_cast<std::uint8_t>(high * 16 + low);
        pos += 2;
    }
    // Written only on success; a failed parse leaves the caller's value as it was.
    out = Guid(bytes);
    return true;
}

Guid Guid::Parse(const std::string_view text) {
    Guid guid;
    if (!TryParse(text, guid)) {
        throw FormatException("Unrecognized Guid format.");
    }
    return guid;
}

std::size_t Guid::Hash() const noexcept {
    // FNV-1a over the bytes.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes_) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace Runtime
