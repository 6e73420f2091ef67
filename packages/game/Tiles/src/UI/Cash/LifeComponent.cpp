/*
 * Shows the number of lives and either the time until the next one or a full label. It polls:
 * Start draws once and Update redraws at intervals, since the countdown changes without any event.
 * Refresh reads the service and changes nothing in it.
 */
#include "Pemble/Tiles/UI/Cash/LifeComponent.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "../Popups/PopupSupport.hpp"
#include "Di/Container.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"

namespace Pemble::Tiles {

void LifeComponent::Inject(Di::Container& container) {
    Inject(container.Resolve<Shared::IEventService>(), container.Resolve<Shared::ILifeService>(),
           container.Resolve<Vesk::Pemble::Shared::ITimeProvider>(), container.Resolve<Shared::ILifeConfigProvider>());
}

void LifeComponent::Inject(std::shared_ptr<Shared::IEventService> eventService,
                           std::shared_ptr<Shared::ILifeService> lifeService,
                           std::shared_ptr<Vesk::Pemble::Shared::ITimeProvider> timeProvider,
                           std::shared_ptr<Shared::ILifeConfigProvider> lifeConfigProvider) {
    eventService_ = std::move(eventService);
    lifeService_ = std::move(lifeService);
    timeProvider_ = std::move(timeProvider);
    lifeConfigProvider_ = std::move(lifeConfigProvider);
}

void LifeComponent::Awake() {
    // The meta container is listed before the tiles root.
    PopupSupport::InjectFromContainers(*this, "LifeComponent",
                                       {Shared::InjectionContainers::TilesMeta, Shared::InjectionContainers::TilesRoot});
}

void LifeComponent::Start() { Refresh(); }

void LifeComponent::Update() {
    // nextTime advances by a fixed step and not from the current time, so refreshes keep their
    // rhythm. After a long gap they catch up one per frame: with interval 1, nextTime 5 and time
    // 8.5, four frames in a row refresh until nextTime is 9.
    if (Engine::Time::time() > nextTime) {
        Refresh();
        nextTime += interval;
    }
}

void LifeComponent::Refresh() {
    // Without its services the component leaves the texts untouched, so Start and Update may run
    // before injection.
    if (!lifeService_ || !lifeConfigProvider_ || !timeProvider_) {
        return;
    }
    const Shared::LifeData data = lifeService_->GetData();
    const std::string count = std::to_string(data.LifeAmount);
    // An amount equal to or above the maximum counts as full. With a maximum of 5, 4 lives show
    // the countdown, while 5 or 6 show the full label.
    if (data.LifeAmount < lifeConfigProvider_->GetMaxLifeAmount()) {
        if (lifeText) {
            lifeText->SetText(count);
            lifeText->gameObject().SetActive(true);
        }
        // A life already due but not yet granted (the service grants it at its next
        // update) reads 00:00, not a negative time.
        const Runtime::TimeSpan span =
            std::max(data.NextLifeRegen - timeProvider_->GetCurrentDateTimeUtc(), Runtime::TimeSpan());
        if (lifeTimer) {
            // Both parts are padded to two digits, so 65 seconds left reads 01:05.
            lifeTimer->SetText(fmt::format("{:02}:{:02}", span.Minutes(), span.Seconds()));
        }
    } else {
        if (lifeTimer) {
            lifeTimer->SetText(FullText);
        }
        if (lifeText) {
            lifeText->SetText(count);
        }
    }
}

}  // namespace Pemble::Tiles
