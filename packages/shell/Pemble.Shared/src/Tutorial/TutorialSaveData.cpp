/*
 * Holds the ids of finished tutorials in the order they were added, and converts them to and from
 * JSON. MarkAsFinished adds an id only if it is absent, while reading takes over the list as it
 * stands.
 */
#include "Pemble/Shared/Tutorial/TutorialSaveData.hpp"

#include <algorithm>

#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"

namespace Vesk::Pemble::Shared {

namespace SaveData = ::Pemble::Shared::SaveData;

bool TutorialSaveData::MarkAsFinished(const std::string& tutorialId) {
    if (HasFinished(tutorialId)) {
        // Tells the caller that nothing changed and no save is needed.
        return false;
    }
    completedTutorials_.push_back(tutorialId);
    return true;
}

bool TutorialSaveData::HasFinished(const std::string& tutorialId) const {
    return std::find(completedTutorials_.begin(), completedTutorials_.end(), tutorialId) != completedTutorials_.end();
}

void to_json(nlohmann::ordered_json& json, const TutorialSaveData& data) {
    json = nlohmann::ordered_json::object();
    json["CompletedTutorials"] = data.CompletedTutorials();
}

void from_json(const nlohmann::json& json, TutorialSaveData& data) {
    SaveData::RequireObject(json, "the tutorials");
    std::vector<std::string> completed;
    for (const nlohmann::json& id : SaveData::ArrayMemberOrEmpty(json, "CompletedTutorials")) {
        if (!id.is_string()) {
            SaveData::ThrowBadMember(json, "CompletedTutorials", "must hold texts, not " + id.dump());
        }
        completed.push_back(id.get<std::string>());
    }
    // Collected in a local list first, so one bad entry rejects the whole list and leaves data
    // unchanged.
    data = TutorialSaveData(std::move(completed));
}

}  // namespace Vesk::Pemble::Shared
