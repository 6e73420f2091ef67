/*
 * Converts the life count and the due time of the next life to and from the JSON of the save.
 * Reading goes through the SaveData helpers, which report a member that does not fit.
 */
#include "Pemble/Shared/Services/Life/LifeData.hpp"

#include <string>

#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"

namespace Pemble::Shared {

void to_json(nlohmann::ordered_json& json, const LifeData& data) {
    json = nlohmann::ordered_json::object();
    json["LifeAmount"] = data.LifeAmount;
    json["NextLifeRegen"] = data.NextLifeRegen.ToIsoString();
}

void from_json(const nlohmann::json& json, LifeData& data) {
    SaveData::RequireObject(json, "the lives");
    const std::int32_t lifeAmount =
        SaveData::ReadInteger<std::int32_t>(SaveData::RequireMember(json, "LifeAmount"), json, "LifeAmount");
    const nlohmann::json& nextLifeRegen = SaveData::RequireMember(json, "NextLifeRegen");
    Runtime::DateTime due;
    // The kind is tested first, because get<std::string>() throws its own type error on anything
    // but a string.
    if (!nextLifeRegen.is_string() || !Runtime::DateTime::TryParseIso(nextLifeRegen.get<std::string>(), due)) {
        SaveData::ThrowBadMember(json, "NextLifeRegen", "is not a date-time: " + nextLifeRegen.dump());
    }
    // Assigned last, so a failure above leaves data as it was.
    data = LifeData(lifeAmount, due);
}

}  // namespace Pemble::Shared
