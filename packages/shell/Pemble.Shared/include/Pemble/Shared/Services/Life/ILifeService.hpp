#pragma once
// Lives limit how often levels start: a start costs one, they come back one per period up
// to the maximum, a won level gives its life back. Every change is saved, then announced
// as a LivesUpdatedEvent before the call returns.
#include <cstdint>
#include <optional>
#include <string>

#include "Pemble/Shared/AppNotifier/IUpdatable.hpp"
#include "Pemble/Shared/Services/Life/LifeData.hpp"

namespace Pemble::Shared {

class ILifeService : public IUpdatable {
public:
    // False, changing nothing, when no life is left. At the maximum the timer starts
    // from now; below it the running due time is kept.
    virtual bool UseLife(std::int64_t roundId, std::int64_t levelId) = 0;
    // Below the maximum and the due time reached.
    virtual bool CanRegenLife() const = 0;
    // One life more, up to the maximum. A timed life moves the due time on by one period
    // from the old due time; a forced one (a won level, the console) leaves it.
    virtual void RegenLife(std::int64_t gameRoundId, std::int64_t levelId, bool forceRegen,
                           const std::optional<std::string>& featureDetails, bool playSound) = 0;
    // Fills up to the maximum in one change.
    virtual void RefillLife(const std::optional<std::string>& txnRef, const std::optional<std::string>& featureDetails,
                            std::int64_t gameRoundId, const std::optional<std::string>& progression) = 0;
    virtual bool HasLife() const = 0;
    // A copy the caller may keep.
    virtual LifeData GetData() const = 0;
};

}  // namespace Pemble::Shared
