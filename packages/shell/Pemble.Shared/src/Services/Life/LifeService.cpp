/*
 * Keeps the player's lives: spends them, gives them back one per period up to the configured
 * maximum, and refills them. The count and the due time stay in the storage; the methods change
 * that data in place, save it and then trigger a LivesUpdatedEvent, except that correcting a due
 * time is saved without an event. The constructor catches up on the lives that are due, and after
 * that Update has to be called regularly, as it gives back at most one life per call.
 */
#include "Pemble/Shared/Services/Life/LifeService.hpp"

#include <string>

#include "Engine/Debug.hpp"
#include "Pemble/Shared/RUVO/Events/LivesUpdatedEvent.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

namespace {

constexpr std::int64_t TimedLifeRoundId = -1;
constexpr const char* StartLevelDetails = "StartLevel";
constexpr const char* RegenDetails = "Regen";

// Passes the pointer through, so that the null check can sit in the initializer list and is done
// before the constructor body uses the services.
template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* name) {
    if (!value) {
        throw Runtime::ArgumentNullException("Value cannot be null.", name);
    }
    return value;
}

}  // namespace

LifeService::LifeService(std::shared_ptr<ILifeStorage> lifeStorage, std::shared_ptr<IEventService> eventService,
                         std::shared_ptr<ITimeService> timeProvider,
                         std::shared_ptr<ILevelProgressionService> levelProgression,
                         std::shared_ptr<ILifeConfigProvider> configProvider)
    : lifeStorage_(Required(std::move(lifeStorage), "lifeStorage")),
      eventService_(Required(std::move(eventService), "eventService")),
      timeProvider_(Required(std::move(timeProvider), "timeProvider")),
      levelProgression_(Required(std::move(levelProgression), "levelProgression")),
      configProvider_(Required(std::move(configProvider), "configProvider")) {
    // May already save and trigger events, so listeners that need these have to be in place before
    // the service is built.
    HealthStart();
}

// Every life that fell due while the game was closed, at once.
void LifeService::HealthStart() {
    ClampDueTime();
    // Ends at the maximum at the latest, since each pass adds a life. With a maximum of 5, 2
    // lives, a period of 30 minutes and a due time 70 minutes ago, the passes for 70, 40 and 10
    // minutes ago bring the count to 5.
    while (CanRegenLife()) {
        RegenTimedLife();
    }
}

void LifeService::Update() {
    ClampDueTime();
    if (CanRegenLife()) {
        RegenTimedLife();
    }
}

// A due time more than one period ahead (a clock set back, a damaged save) would hold
// the next life back for longer than the rule allows: it is due one period from now.
void LifeService::ClampDueTime() {
    LifeData& data = lifeStorage_->GetLifeData();
    if (data.LifeAmount >= configProvider_->GetMaxLifeAmount()) {
        return;  // the due time does not matter at the maximum
    }
    const Runtime::DateTime latest = Now() + Period();
    if (data.NextLifeRegen <= latest) {
        return;
    }
    Engine::Debug::LogWarning("Lives: the next life was due at " + data.NextLifeRegen.ToIsoString() +
                              ", more than one period ahead; it is due at " + latest.ToIsoString() + ".");
    data.NextLifeRegen = latest;
    lifeStorage_->SaveLifeData(data);
}

void LifeService::RegenTimedLife() {
    // forceRegen is false so that RegenLife moves the due time on; otherwise the same past due
    // time would give another life at the next check.
    RegenLife(TimedLifeRoundId, levelProgression_->GetCurrentLevel(), false, RegenDetails, false);
}

bool LifeService::CanRegenLife() const {
    const LifeData& data = lifeStorage_->GetLifeData();
    if (data.LifeAmount >= configProvider_->GetMaxLifeAmount()) {
        return false;
    }
    return data.NextLifeRegen <= Now();
}

// Returns false, with nothing saved and no event, when there is no life to spend.
bool LifeService::UseLife(const std::int64_t roundId, const std::int64_t levelId) {
    LifeData& data = lifeStorage_->GetLifeData();
    if (data.LifeAmount <= 0) {
        return false;
    }
    // Tested before the count drops: leaving the maximum starts a new period, while below it one
    // is already running and must stand. With a maximum of 5 and 30 minutes, a life used at 12:00
    // is due at 12:30, and a second one used at 12:10 does not change that.
    if (data.LifeAmount == configProvider_->GetMaxLifeAmount()) {
        data.NextLifeRegen = Now() + Period();
    }
    data.LifeAmount -= 1;
    lifeStorage_->SaveLifeData(data);
    eventService_->Trigger(RUVO::Events::LivesUpdatedEvent(-1, data.LifeAmount, roundId, std::to_string(levelId),
                                                           std::string(), StartLevelDetails));
    return true;
}

// playSound is for callers that make a sound of their own; the service plays none.
void LifeService::RegenLife(const std::int64_t gameRoundId, const std::int64_t levelId, const bool forceRegen,
                            const std::optional<std::string>& featureDetails, bool /*playSound*/) {
    LifeData& data = lifeStorage_->GetLifeData();
    const std::int32_t max = configProvider_->GetMaxLifeAmount();
    if (data.LifeAmount >= max) {
        return;
    }
    data.LifeAmount += 1;
    // Counted from the old due time, not from now, so lives keep their rhythm.
    if (data.LifeAmount < max && !forceRegen) {
        // A life due at 12:00 but given at 12:10 makes the next one due at 12:30, not 12:40. A
        // forced life leaves the running period alone, and on reaching the maximum the due time
        // can stay, because UseLife sets a new one.
        data.NextLifeRegen = data.NextLifeRegen + Period();
    }
    lifeStorage_->SaveLifeData(data);
    eventService_->Trigger(RUVO::Events::LivesUpdatedEvent(1, data.LifeAmount, gameRoundId, std::to_string(levelId),
                                                           std::string(), featureDetails));
}

void LifeService::RefillLife(const std::optional<std::string>& txnRef, const std::optional<std::string>& featureDetails,
                             const std::int64_t gameRoundId, const std::optional<std::string>& progression) {
    LifeData& data = lifeStorage_->GetLifeData();
    const std::int32_t max = configProvider_->GetMaxLifeAmount();
    if (data.LifeAmount >= max) {
        return;
    }
    // Kept for the event, which reports the number gained: going from 2 to 5 sends 3.
    const std::int32_t before = data.LifeAmount;
    data.LifeAmount = max;
    data.NextLifeRegen = data.NextLifeRegen + Period();
    lifeStorage_->SaveLifeData(data);
    eventService_->Trigger(
        RUVO::Events::LivesUpdatedEvent(max - before, max, gameRoundId, progression, txnRef, featureDetails));
}

bool LifeService::HasLife() const { return lifeStorage_->GetLifeData().LifeAmount > 0; }

LifeData LifeService::GetData() const { return LifeData::Copy(lifeStorage_->GetLifeData()); }

Runtime::DateTime LifeService::Now() const { return timeProvider_->GetCurrentDateTimeUtc(); }

// Asked of the provider on each call, so a changed setting counts from the next calculation on.
Runtime::TimeSpan LifeService::Period() const {
    return Runtime::TimeSpan::FromSeconds(configProvider_->GetRegenTimeInSeconds());
}

}  // namespace Pemble::Shared
