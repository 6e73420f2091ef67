#pragma once
// The addresses the game opens: the survey page and the support mail. They are settings,
// read from the asset settings/links.json (the defaults, the asset's own values, lie
// under reserved example domains); the player's core user id goes into both
// percent-encoded, so no id can change the address around it.
#include <cstdint>
#include <string>
#include <string_view>

namespace Pemble::Tiles {

struct GameLinks {
    // The survey page; the id is added as its query parameter "coreuserid".
    std::string surveyUrl = "https://survey.example.com/tiles";
    // The support mailbox and the title that starts the mail's subject.
    std::string supportMailAddress = "support@example.com";
    std::string gameTitle = "Tiles";

    // surveyUrl + "?coreuserid=<id>" ("&" when the address has a query already).
    std::string SurveyLink(std::int64_t coreUserId) const;
    // "mailto:<address>?subject=<title>%20CoreUserId%20%3D<id>", title and id percent-encoded.
    std::string SupportMailLink(std::int64_t coreUserId) const;

    // The asset's members "surveyUrl", "supportMailAddress" and "gameTitle"; an absent
    // member keeps its default. Throws Runtime::FormatException naming the asset and the
    // member: a survey address that is not https or holds a fragment, spaces or control
    // characters, or a mail address that is not a plain local@domain (it goes into the
    // link as it is).
    static GameLinks FromJson(std::string_view text, std::string_view assetName);
    // Reads the file; a file that cannot be read or fails the checks gives the defaults,
    // with a warning naming the file and the reason.
    static GameLinks Load(const std::string& path);
};

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string PercentEncode(std::string_view text);

}  // namespace Pemble::Tiles
