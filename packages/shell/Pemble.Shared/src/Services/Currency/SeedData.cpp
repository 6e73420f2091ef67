/*
 * Converts the list of granted currencies to and from JSON, as an object with one array of
 * numbers.
 */
#include "Pemble/Shared/Services/Currency/SeedData.hpp"

#include <cstdint>

#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"

namespace Vesk::Pemble::Shared {

namespace SaveData = ::Pemble::Shared::SaveData;

void to_json(nlohmann::ordered_json& json, const SeedData& data) {
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    // Item types are stored by number, so renumbering the enum would change the meaning of
    // existing saves.
    for (const Constants::QuorrelItemType type : data.seededCurrencies) {
        types.push_back(static_cast<std::int32_t>(type));
    }
    json = nlohmann::ordered_json::object();
    json["seededCurrencies"] = std::move(types);
}

void from_json(const nlohmann::json& json, SeedData& data) {
    SaveData::RequireObject(json, "the seed data");
    // Makes reading replace the old contents rather than add to them.
    data.seededCurrencies.clear();
    for (const nlohmann::json& type : SaveData::ArrayMemberOrEmpty(json, "seededCurrencies")) {
        data.seededCurrencies.push_back(
            static_cast<Constants::QuorrelItemType>(SaveData::ReadInteger<std::int32_t>(type, json, "seededCurrencies")));
    }
}

}  // namespace Vesk::Pemble::Shared
