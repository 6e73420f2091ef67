#pragma once
// Turns the shell's bus records into tracking events: one catalogue event per record,
// time-stamped with the provider's epoch seconds, handed to the tracking service.
// Screens being hidden are not tracked.
#include <memory>

#include "Pemble/Shared/AppNotifier/IUpdatable.hpp"
#include "Pemble/Shared/RUVO/Events/FunnelEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GameEndEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GameStartEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GenericEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiHideEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiInteractionEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiShowEvent.hpp"
#include "Pemble/Shared/RUVO/Events/LivesUpdatedEvent.hpp"
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITrackingService.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"

namespace Di {
class Container;
}

namespace Vesk::Pemble::Shared {

class TrackingEventsHandler final : public ::Pemble::Shared::IShutdown {
public:
    // Item type and game feature of a lives transaction.
    static constexpr std::int64_t LivesItemType = 305;
    static constexpr std::int64_t LivesGameFeatureId = 305;

    // Resolves IEventService, ITrackingService, IIdentityManager and ITimeProvider.
    static std::shared_ptr<TrackingEventsHandler> Create(Di::Container& container);

    // Subscribes to the eight records at once.
    TrackingEventsHandler(std::shared_ptr<::Pemble::Shared::IEventService> eventService,
                          std::shared_ptr<ITrackingService> trackingService,
                          std::shared_ptr<IIdentityManager> identityManager,
                          std::shared_ptr<ITimeProvider> timeProvider);
    ~TrackingEventsHandler() override;
    TrackingEventsHandler(const TrackingEventsHandler&) = delete;
    TrackingEventsHandler& operator=(const TrackingEventsHandler&) = delete;

    // Removes the eight listeners; later calls do nothing.
    void Shutdown() override;

private:
    void OnGenericEvent(const ::Pemble::Shared::RUVO::Events::GenericEvent& event);
    void OnGameStartEvent(const ::Pemble::Shared::RUVO::Events::GameStartEvent& event);
    void OnGameEndEvent(const ::Pemble::Shared::RUVO::Events::GameEndEvent& event);
    void OnFunnelEvent(const ::Pemble::Shared::RUVO::Events::FunnelEvent& event);
    void OnGuiShowEvent(const ::Pemble::Shared::RUVO::Events::GuiShowEvent& event);
    void OnGuiHideEvent(const ::Pemble::Shared::RUVO::Events::GuiHideEvent& event);
    void OnGuiInteractionEvent(const ::Pemble::Shared::RUVO::Events::GuiInteractionEvent& event);
    void OnLivesUpdatedEvent(const ::Pemble::Shared::RUVO::Events::LivesUpdatedEvent& event);

    std::shared_ptr<::Pemble::Shared::IEventService> eventService;
    std::shared_ptr<ITrackingService> trackingService;
    std::shared_ptr<ITimeProvider> timeProvider;
    std::shared_ptr<IIdentityManager> identityManager;
    bool subscribed = false;
};

}  // namespace Vesk::Pemble::Shared
