/*
 * Holds the current level and the id of the last played level, and keeps them in the local save.
 * The constructor loads them or falls back to defaults, and every change is saved at once, so
 * callers need no save call of their own.
 */
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"

#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"
#include "Runtime/Arithmetic.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

namespace SaveData = Pemble::Shared::SaveData;

void to_json(nlohmann::ordered_json& json, const LevelProgressionData& data) {
    json = nlohmann::ordered_json::object();
    json["currentLevel"] = data.currentLevel;
    json["lastPlayedLevelId"] = data.lastPlayedLevelId;
}

void from_json(const nlohmann::json& json, LevelProgressionData& data) {
    SaveData::RequireObject(json, "the level progression");
    // Starts from the defaults, so a member missing from the save gets its default value instead
    // of keeping what the object held before.
    data = LevelProgressionData();
    if (const auto member = json.find("currentLevel"); member != json.end()) {
        data.currentLevel = SaveData::ReadInteger<std::int32_t>(*member, json, "currentLevel");
    }
    if (const auto member = json.find("lastPlayedLevelId"); member != json.end()) {
        data.lastPlayedLevelId = SaveData::ReadInteger<std::int32_t>(*member, json, "lastPlayedLevelId");
    }
}

LevelProgressionStorage::LevelProgressionStorage(std::shared_ptr<Pemble::Shared::ILocalPersister> localPersister)
    : localPersister_(std::move(localPersister)) {
    if (!localPersister_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "localPersister");
    }
    // Follows the null check because it dereferences the persister.
    data_ = SaveData::LoadOrDefault(*localPersister_, *this, "LevelProgression").value_or(LevelProgressionData());
}

// Counting on past the last configured level is intended: the level controller replays a
// random configured level there.
void LevelProgressionStorage::CompleteCurrentLevel() {
    // Plain signed addition past 2147483647 is undefined in C++, so the step goes through WrapAdd.
    data_.currentLevel = Runtime::WrapAdd(data_.currentLevel, 1);
    // The stored id belongs to the level just completed and must not carry over to the next. Both
    // fields change before the one save, so going from level 4 to 5 is not stored with the old id.
    data_.lastPlayedLevelId = INVALID_LEVEL_ID;
    Save();
}

// Takes the level as given, without a range check, and leaves the last played id alone.
void LevelProgressionStorage::SetCurrentLevel(const std::int32_t level) {
    data_.currentLevel = level;
    Save();
}

void LevelProgressionStorage::SetLastPlayedId(const std::int32_t level) {
    data_.lastPlayedLevelId = level;
    Save();
}

void LevelProgressionStorage::Save() { localPersister_->Save(*this, false); }

}  // namespace Pemble::Tiles
