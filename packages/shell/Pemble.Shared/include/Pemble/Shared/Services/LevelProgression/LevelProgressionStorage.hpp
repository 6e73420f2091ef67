#pragma once
// The game's level progression over the save file "_LevelProgression.json". Read once at
// construction (absent, empty or unreadable: level 0, no stand-in), written whole at
// every change; no bounds are applied to the values. A save that fails keeps the change in
// memory (the persister logs it) and the next save writes the whole record.
#include <cstdint>
#include <memory>
#include <string>

#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionData.hpp"

namespace Pemble::Tiles {

class LevelProgressionStorage final : public Pemble::Shared::ILevelProgressionService,
                                      public Pemble::Shared::ISaveAble<LevelProgressionData> {
public:
    static constexpr std::int32_t INVALID_LEVEL_ID = -1;

    explicit LevelProgressionStorage(std::shared_ptr<Pemble::Shared::ILocalPersister> localPersister);

    std::int32_t GetCurrentLevel() const override { return data_.currentLevel; }
    std::int32_t GetLastPlayedId() const override { return data_.lastPlayedLevelId; }
    void CompleteCurrentLevel() override;
    void SetCurrentLevel(std::int32_t level) override;
    void SetLastPlayedId(std::int32_t level) override;

    LevelProgressionData GetSaveData() const override { return data_; }
    // The persister adds "_" in front and ".json" behind.
    std::string GetSaveDataFilename() const override { return "LevelProgression"; }

private:
    void Save();

    std::shared_ptr<Pemble::Shared::ILocalPersister> localPersister_;
    LevelProgressionData data_;
};

}  // namespace Pemble::Tiles
