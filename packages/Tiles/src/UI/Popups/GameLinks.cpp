/*
 * Builds the survey and support mail addresses, passing the inserted id and game title through
 * PercentEncode. The configured survey address and mailbox go in as they stand.
 */
#include "Pemble/Tiles/UI/Popups/GameLinks.hpp"

namespace Pemble::Tiles {

std::string PercentEncode(const std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Without the unsigned cast, a byte above 0x7F could be negative and index outside Hex.
        // Byte 0xC3 becomes "%C3": the high half picks C, the low half 3.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(Hex[byte >> 4]);
            encoded.push_back(Hex[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string GameLinks::SurveyLink(const std::int64_t coreUserId) const {
    const char separator = surveyUrl.find('?') == std::string::npos ? '?' : '&';
    return surveyUrl + separator + "coreuserid=" + PercentEncode(std::to_string(coreUserId));
}

std::string GameLinks::SupportMailLink(const std::int64_t coreUserId) const {
    // The middle part is encoded already; encoding it again would turn "%20" into "%2520".
    return "mailto:" + supportMailAddress + "?subject=" + PercentEncode(gameTitle) + "%20CoreUserId%20%3D" +
           PercentEncode(std::to_string(coreUserId));
}

}  // namespace Pemble::Tiles
