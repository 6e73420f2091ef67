#pragma once
// A second progression over the same file name that remembers only the current level;
// nothing binds it in this game. It has no stand-in level: GetLastPlayedId answers 0 and
// SetLastPlayedId does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"

namespace Pemble::Clicker {

struct LevelProgressionData : Pemble::Shared::ISaveData {
    std::int32_t currentLevel = 0;
};

void to_json(nlohmann::ordered_json& json, const LevelProgressionData& data);
void from_json(const nlohmann::json& json, LevelProgressionData& data);

class LevelProgressionStorage final : public Pemble::Shared::ILevelProgressionService,
                                      public Pemble::Shared::ISaveAble<LevelProgressionData> {
public:
    explicit LevelProgressionStorage(std::shared_ptr<Pemble::Shared::ILocalPersister> localPersister);

    std::int32_t GetCurrentLevel() const override { return data_.currentLevel; }
    std::int32_t GetLastPlayedId() const override { return 0; }
    void CompleteCurrentLevel() override;
    void SetCurrentLevel(std::int32_t level) override;
    void SetLastPlayedId(std::int32_t /*level*/) override {}

    LevelProgressionData GetSaveData() const override { return data_; }
    std::string GetSaveDataFilename() const override { return "LevelProgression"; }

private:
    std::shared_ptr<Pemble::Shared::ILocalPersister> localPersister_;
    LevelProgressionData data_;
};

}  // namespace Pemble::Clicker
