/*
 * Remembers which tutorials are finished. The list is loaded once in the constructor, queries are
 * answered from memory, and a new entry is saved at once.
 */
#include "Pemble/Shared/Tutorial/TutorialPersistance.hpp"

#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"
#include "Runtime/Exceptions.hpp"

namespace Vesk::Pemble::Shared::Tutorial {

TutorialPersistance::TutorialPersistance(std::shared_ptr<::Pemble::Shared::ILocalPersister> persister)
    : persister_(std::move(persister)) {
    if (!persister_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "persister");
    }
    saveData_ = ::Pemble::Shared::SaveData::LoadOrDefault(*persister_, *this, "Tutorials").value_or(TutorialSaveData());
}

bool TutorialPersistance::HasFinishedTutorial(const std::string& tutorialId) const {
    return saveData_.HasFinished(tutorialId);
}

void TutorialPersistance::MarkTutorialAsFinished(const std::string& tutorialId) {
    // An id already on the list returns false, so marking it again causes no further write.
    if (saveData_.MarkAsFinished(tutorialId)) {
        persister_->Save(*this, false);
    }
}

}  // namespace Vesk::Pemble::Shared::Tutorial
