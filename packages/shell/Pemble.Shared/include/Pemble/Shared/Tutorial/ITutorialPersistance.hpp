#pragma once
#include <string>

namespace Vesk::Pemble::Shared::Tutorial {

// Which tutorials the player has completed, for good.
class ITutorialPersistance {
public:
    virtual ~ITutorialPersistance() = default;
    virtual bool HasFinishedTutorial(const std::string& tutorialId) const = 0;
    // Records and saves a new id; an id already recorded writes nothing.
    virtual void MarkTutorialAsFinished(const std::string& tutorialId) = 0;
};

}  // namespace Vesk::Pemble::Shared::Tutorial
