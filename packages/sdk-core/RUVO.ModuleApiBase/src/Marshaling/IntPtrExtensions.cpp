/*
 * Reads native C strings and string tables into owned C++ values, and frees such tables.
 * AsStringArray copies the address table first and converts its entries through AsString, which
 * checks the bytes with IsValidUtf8. Reading leaves the native memory allocated; FreeStringArray
 * is the separate step that releases it.
 */
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

#include <cstring>

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

bool IsValidUtf8(const std::string_view bytes) noexcept {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t codePoint = 0;
        // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes
        // to 0, below 0x80, and is rejected.
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;  // a continuation byte or 0xF8.. as a lead
        }
        if (i + length > bytes.size()) {
            return false;  // truncated sequence
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits. For C3 A9, the lead gives 3 and the next byte
            // 0x29, so the result is 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 to 0x110000, just past the
        // upper limit.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;  // overlong, out of range or a surrogate
        }
        i += length;
    }
    return true;
}

// A null pointer gives an absent value, while malformed UTF-8 gives an empty string, which the
// caller cannot tell from a truly empty one. The text must end in a zero byte, because strlen
// finds its length.
std::optional<std::string> IntPtrExtensions::AsString(const NativeAddress ptr) {
    if (ptr == 0) {
        return std::nullopt;
    }
    const auto* text = static_cast<const char*>(ToPointer(ptr));
    const std::string_view bytes(text, std::strlen(text));
    if (!IsValidUtf8(bytes)) {
        return std::string();
    }
    return std::string(bytes);
}

std::vector<std::optional<std::string>> IntPtrExtensions::AsStringArray(const NativeAddress ptr,
                                                                        const std::int32_t length) {
    const std::vector<NativeAddress> addresses = AsArray<NativeAddress>(ptr, length);
    std::vector<std::optional<std::string>> texts;
    texts.reserve(addresses.size());
    for (const NativeAddress address : addresses) {
        // Null entries stay in place as absent values, so indexes match the native table.
        texts.push_back(AsString(address));
    }
    return texts;
}

std::vector<std::optional<std::string>> IntPtrExtensions::AsStringList(const NativeAddress ptr,
                                                                       const std::int32_t length) {
    return AsStringArray(ptr, length);
}

// The strings and the table must be malloc blocks, and length must be the table's real entry
// count. The strings go first and the table last; null entries are skipped.
void IntPtrExtensions::FreeStringArray(const NativeAddress ptr, const std::int32_t length) {
    if (ptr == 0) {
        return;
    }
    const std::vector<NativeAddress> addresses = AsArray<NativeAddress>(ptr, length);
    for (const NativeAddress address : addresses) {
        if (address != 0) {
            std::free(ToPointer(address));
        }
    }
    FreeArray<NativeAddress>(ptr, length);
}

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
