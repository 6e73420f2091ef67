#pragma once
// The lives service. It keeps no copy of the record: every operation changes the
// storage's cached record in place and hands it back to be saved. Now is the time
// service's UTC time; the period and maximum are read from the provider at every use.
//
// Construction grants the lives that fell due while the game was closed, each one moving
// the due time on by one period, until the maximum or a due time in the future. After
// that, Update (once per frame) grants at most one life per frame. Both first clamp a due
// time further ahead than one period to now plus the period, with a warning.
#include <memory>

#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/Services/Life/ILifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Pemble/Shared/Services/Life/ILifeStorage.hpp"
#include "Pemble/Shared/Services/Time/ITimeService.hpp"

namespace Pemble::Shared {

class LifeService final : public ILifeService {
public:
    LifeService(std::shared_ptr<ILifeStorage> lifeStorage, std::shared_ptr<IEventService> eventService,
                std::shared_ptr<ITimeService> timeProvider, std::shared_ptr<ILevelProgressionService> levelProgression,
                std::shared_ptr<ILifeConfigProvider> configProvider);

    void Update() override;

    bool UseLife(std::int64_t roundId, std::int64_t levelId) override;
    bool CanRegenLife() const override;
    void RegenLife(std::int64_t gameRoundId, std::int64_t levelId, bool forceRegen,
                   const std::optional<std::string>& featureDetails, bool playSound) override;
    void RefillLife(const std::optional<std::string>& txnRef, const std::optional<std::string>& featureDetails,
                    std::int64_t gameRoundId, const std::optional<std::string>& progression) override;
    bool HasLife() const override;
    LifeData GetData() const override;

private:
    void HealthStart();
    void ClampDueTime();
    // One timed life for the current level.
    void RegenTimedLife();
    Runtime::DateTime Now() const;
    Runtime::TimeSpan Period() const;

    std::shared_ptr<ILifeStorage> lifeStorage_;
    std::shared_ptr<IEventService> eventService_;
    std::shared_ptr<ITimeService> timeProvider_;
    std::shared_ptr<ILevelProgressionService> levelProgression_;
    std::shared_ptr<ILifeConfigProvider> configProvider_;
};

}  // namespace Pemble::Shared
