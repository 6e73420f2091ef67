/*
 * Builds a survey link and a support mail link that carry the player's id, using texts read from a
 * JSON asset. FromJson overrides only the keys that are present and checks both addresses as it
 * reads them. The link builders do no checks of their own and escape just the title and the id.
 */
#include "Pemble/Tiles/UI/Popups/GameLinks.hpp"

#include <algorithm>
#include <exception>

#include "Engine/Debug.hpp"
#include "Pemble/Tiles/Util/AssetJson.hpp"

namespace Pemble::Tiles {

// Works on bytes, not characters: a space becomes %20, and a two-byte UTF-8 letter such as C3 A9
// becomes %C3%A9.
std::string PercentEncode(const std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte above 0x7F could give a negative index
        // into Hex.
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
    // A base that already has a query gets &coreuserid=42, one without gets ?coreuserid=42. This
    // relies on the URL having no fragment, since a parameter after # would not be part of the
    // query.
    const char separator = surveyUrl.find('?') == std::string::npos ? '?' : '&';
    return surveyUrl + separator + "coreuserid=" + PercentEncode(std::to_string(coreUserId));
}

std::string GameLinks::SupportMailLink(const std::int64_t coreUserId) const {
    // The middle part is already encoded and must not be encoded again. Title My Game with id 42
    // gives the subject My%20Game%20CoreUserId%20%3D42.
    return "mailto:" + supportMailAddress + "?subject=" + PercentEncode(gameTitle) + "%20CoreUserId%20%3D" +
           PercentEncode(std::to_string(coreUserId));
}

namespace {

bool IsPrintableAscii(const char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
}

// The address goes into the mail link unescaped, so characters with a meaning there, such as ?, &
// and %, are left out.
bool IsMailCharacter(const char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '.' || byte == '_' || byte == '-' || byte == '+';
}

void CheckSurveyUrl(const std::string& url, const std::string_view asset) {
    // Searching backwards from position 0 tests the prefix only. Length 8 is the bare scheme with
    // no host after it.
    if (url.rfind("https://", 0) != 0 || url.size() == 8 || !std::all_of(url.begin(), url.end(), IsPrintableAscii) ||
        url.find('#') != std::string::npos) {
        AssetJson::Fail(asset, "surveyUrl", "must be an https address without spaces or a fragment");
    }
}

void CheckMailAddress(const std::string& address, const std::string_view asset) {
    const std::size_t at = address.find('@');
    // Needs one @ with text on both sides: a@b has at 1 and size 3 and passes, while a@ fails
    // because 2 is not below 2.
    const bool plain = at != std::string::npos && at > 0 && at + 1 < address.size() &&
                       address.find('@', at + 1) == std::string::npos &&
                       std::all_of(address.begin(), address.end(), [](const char c) { return c == '@' || IsMailCharacter(c); });
    if (!plain) {
        AssetJson::Fail(asset, "supportMailAddress", "must be a plain address local@domain");
    }
}

}  // namespace

GameLinks GameLinks::FromJson(const std::string_view text, const std::string_view assetName) {
    using namespace AssetJson;
    const nlohmann::json root = Parse(text, assetName);
    GameLinks links;
    if (const auto* value = Find(root, "surveyUrl")) {
        links.surveyUrl = ReadText(*value, assetName, "surveyUrl");
        CheckSurveyUrl(links.surveyUrl, assetName);
    }
    if (const auto* value = Find(root, "supportMailAddress")) {
        links.supportMailAddress = ReadText(*value, assetName, "supportMailAddress");
        CheckMailAddress(links.supportMailAddress, assetName);
    }
    // The title needs no character check because it is escaped when the link is built.
    if (const auto* value = Find(root, "gameTitle")) {
        links.gameTitle = ReadText(*value, assetName, "gameTitle");
    }
    return links;
}

// An exception drops the whole file, including entries already read, so file values and built-in
// ones are not mixed after a failure.
GameLinks GameLinks::Load(const std::string& path) {
    try {
        return AssetJson::FromFile<GameLinks>(path, "GameLinks");
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("GameLinks: " + path + " not used, the built-in links apply: " + error.what());
        return GameLinks{};
    }
}

}  // namespace Pemble::Tiles
