#pragma once
// The addresses the game opens: the survey page and the support mail. They are settings
// (the defaults lie under reserved example domains); the player's core user id goes into
// both percent-encoded, so no id can change the address around it.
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
};

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string PercentEncode(std::string_view text);

}  // namespace Pemble::Tiles
