#pragma once
// The completed tutorials in completion order: {"CompletedTutorials":["intro"]}. Ids are
// compared exactly, letter case included.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"

namespace Vesk::Pemble::Shared {

class TutorialSaveData : public ::Pemble::Shared::ISaveData {
public:
    TutorialSaveData() = default;
    explicit TutorialSaveData(std::vector<std::string> completedTutorials)
        : completedTutorials_(std::move(completedTutorials)) {}

    const std::vector<std::string>& CompletedTutorials() const noexcept { return completedTutorials_; }
    // Appends the id when it is new; false when it was recorded already.
    bool MarkAsFinished(const std::string& tutorialId);
    bool HasFinished(const std::string& tutorialId) const;

private:
    std::vector<std::string> completedTutorials_;
};

void to_json(nlohmann::ordered_json& json, const TutorialSaveData& data);
// An absent or null list reads as empty; every element must be a text.
void from_json(const nlohmann::json& json, TutorialSaveData& data);

}  // namespace Vesk::Pemble::Shared
