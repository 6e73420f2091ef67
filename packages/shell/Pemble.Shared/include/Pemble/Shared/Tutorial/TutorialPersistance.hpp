#pragma once
// The completed tutorials over the save file "_tutorial.json", read once at construction
// (absent, empty or unreadable: none completed).
#include <memory>
#include <string>

#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Tutorial/ITutorialPersistance.hpp"
#include "Pemble/Shared/Tutorial/TutorialSaveData.hpp"

namespace Vesk::Pemble::Shared::Tutorial {

class TutorialPersistance final : public ITutorialPersistance, public ::Pemble::Shared::ISaveAble<TutorialSaveData> {
public:
    explicit TutorialPersistance(std::shared_ptr<::Pemble::Shared::ILocalPersister> persister);

    bool HasFinishedTutorial(const std::string& tutorialId) const override;
    void MarkTutorialAsFinished(const std::string& tutorialId) override;

    TutorialSaveData GetSaveData() const override { return saveData_; }
    std::string GetSaveDataFilename() const override { return "tutorial.json"; }

private:
    TutorialSaveData saveData_;
    std::shared_ptr<::Pemble::Shared::ILocalPersister> persister_;
};

}  // namespace Vesk::Pemble::Shared::Tutorial
