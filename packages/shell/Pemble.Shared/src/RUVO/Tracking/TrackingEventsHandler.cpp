/*
 * Turns game events from the event bus into tracking events: the constructor subscribes one
 * handler per event type, and the handlers build an event text and pass it to the tracking
 * service, except the one for hidden screens, which sends nothing. Most events are stamped from
 * the time provider when the handler runs; funnel steps bring their own time, and lives updates
 * pass the user id and no time. The bus calls back through plain pointers to this object, so the
 * constructor and Shutdown must list the same subscriptions.
 */
#include "Pemble/Shared/RUVO/Tracking/TrackingEventsHandler.hpp"

#include <Di/Container.hpp>
#include <Engine/Application.hpp>
#include <Runtime/Exceptions.hpp>

#include "Vesk/ItemDelivererClient/ItemDelivererClient.hpp"
#include "Vesk/QuorrelClient/QuorrelClient.hpp"

namespace Vesk::Pemble::Shared {

namespace Events = ::Pemble::Shared::RUVO::Events;
using ::Pemble::Shared::EventDelegate;
using ::Vesk::QuorrelClient::AutoCompletingBuilder;

namespace {

// One check for the four service types; name is the constructor parameter reported in the
// exception.
template <typename T>
void RequireNotNull(const std::shared_ptr<T>& value, const char* name) {
    if (!value) {
        throw Runtime::ArgumentNullException("Value cannot be null.", name);
    }
}

}  // namespace

// The constructor subscribes at once, so the returned handler already receives events and needs no
// separate start call.
std::shared_ptr<TrackingEventsHandler> TrackingEventsHandler::Create(Di::Container& container) {
    return std::make_shared<TrackingEventsHandler>(
        container.Resolve<::Pemble::Shared::IEventService>(), container.Resolve<ITrackingService>(),
        container.Resolve<IIdentityManager>(), container.Resolve<ITimeProvider>());
}

TrackingEventsHandler::TrackingEventsHandler(std::shared_ptr<::Pemble::Shared::IEventService> eventService,
                                             std::shared_ptr<ITrackingService> trackingService,
                                             std::shared_ptr<IIdentityManager> identityManager,
                                             std::shared_ptr<ITimeProvider> timeProvider)
    : eventService(std::move(eventService)),
      trackingService(std::move(trackingService)),
      timeProvider(std::move(timeProvider)),
      identityManager(std::move(identityManager)) {
    // All four checks run before the first Subscribe, so a missing service throws while the bus
    // still holds no pointer to this object. They test the members because the parameters of the
    // same names have been moved from.
    RequireNotNull(this->eventService, "eventService");
    RequireNotNull(this->trackingService, "trackingService");
    RequireNotNull(this->identityManager, "identityManager");
    RequireNotNull(this->timeProvider, "timeProvider");

    // Each delegate pairs one member function with this object. An event type added here needs its
    // counterpart in Shutdown, or the bus would keep calling into a destroyed handler.
    this->eventService->Subscribe(EventDelegate<Events::GenericEvent>::Bind<&TrackingEventsHandler::OnGenericEvent>(this));
    this->eventService->Subscribe(
        EventDelegate<Events::GameStartEvent>::Bind<&TrackingEventsHandler::OnGameStartEvent>(this));
    this->eventService->Subscribe(EventDelegate<Events::GameEndEvent>::Bind<&TrackingEventsHandler::OnGameEndEvent>(this));
    this->eventService->Subscribe(EventDelegate<Events::FunnelEvent>::Bind<&TrackingEventsHandler::OnFunnelEvent>(this));
    this->eventService->Subscribe(EventDelegate<Events::GuiShowEvent>::Bind<&TrackingEventsHandler::OnGuiShowEvent>(this));
    this->eventService->Subscribe(EventDelegate<Events::GuiHideEvent>::Bind<&TrackingEventsHandler::OnGuiHideEvent>(this));
    this->eventService->Subscribe(
        EventDelegate<Events::GuiInteractionEvent>::Bind<&TrackingEventsHandler::OnGuiInteractionEvent>(this));
    this->eventService->Subscribe(
        EventDelegate<Events::LivesUpdatedEvent>::Bind<&TrackingEventsHandler::OnLivesUpdatedEvent>(this));
    // From here on Shutdown has eight subscriptions to undo.
    subscribed = true;
}

// The bus holds plain pointers to this handler: never leave them behind.
TrackingEventsHandler::~TrackingEventsHandler() {
    // Has no effect if the owner already called Shutdown, because the flag is then false.
    Shutdown();
}

// Can be called more than once: the first call clears the flag and unsubscribes, and a later one,
// such as that from the destructor, returns before touching the bus. The service pointers are
// kept, so only the subscriptions end here.
void TrackingEventsHandler::Shutdown() {
    if (!subscribed) {
        return;
    }
    subscribed = false;
    // These delegates are new objects, but they bind the same function to the same this as in the
    // constructor, and that is how the bus recognises which handler to remove. Binding a different
    // function or object would leave the original subscription in place.
    eventService->Unsubscribe(EventDelegate<Events::GenericEvent>::Bind<&TrackingEventsHandler::OnGenericEvent>(this));
    eventService->Unsubscribe(
        EventDelegate<Events::GameStartEvent>::Bind<&TrackingEventsHandler::OnGameStartEvent>(this));
    eventService->Unsubscribe(EventDelegate<Events::GameEndEvent>::Bind<&TrackingEventsHandler::OnGameEndEvent>(this));
    eventService->Unsubscribe(EventDelegate<Events::FunnelEvent>::Bind<&TrackingEventsHandler::OnFunnelEvent>(this));
    eventService->Unsubscribe(EventDelegate<Events::GuiShowEvent>::Bind<&TrackingEventsHandler::OnGuiShowEvent>(this));
    eventService->Unsubscribe(EventDelegate<Events::GuiHideEvent>::Bind<&TrackingEventsHandler::OnGuiHideEvent>(this));
    eventService->Unsubscribe(
        EventDelegate<Events::GuiInteractionEvent>::Bind<&TrackingEventsHandler::OnGuiInteractionEvent>(this));
    eventService->Unsubscribe(
        EventDelegate<Events::LivesUpdatedEvent>::Bind<&TrackingEventsHandler::OnLivesUpdatedEvent>(this));
}

// The values are passed by position, so arg1 to arg15 must stay in this order to land in the
// matching fields of the custom event.
void TrackingEventsHandler::OnGenericEvent(const Events::GenericEvent& e) {
    trackingService->TrackEvent(AutoCompletingBuilder::QuorrelCustomEvent(
        timeProvider->GetCurrentTimeInSeconds(), e.eventName, e.triggerName, e.trackingVersion, e.arg1, e.arg2,
        e.arg3, e.arg4, e.arg5, e.arg6, e.arg7, e.arg8, e.arg9, e.arg10, e.arg11, e.arg12, e.arg13, e.arg14,
        e.arg15));
}

// Level id, round id, seed and level definition id are sent here and again at the game end, so the
// two events of one round can be paired. The time stamp is the moment this handler runs, not a
// value taken from the event.
void TrackingEventsHandler::OnGameStartEvent(const Events::GameStartEvent& e) {
    trackingService->TrackEvent(AutoCompletingBuilder::QuorrelGameStart2(timeProvider->GetCurrentTimeInSeconds(),
                                                                          e.levelId, e.gameRoundId, e.seed,
                                                                          e.levelDefinitionId, e.extraInfo));
}

// The catalogue's game-end event has no reshuffle count: numReshuffles is not sent.
void TrackingEventsHandler::OnGameEndEvent(const Events::GameEndEvent& e) {
    trackingService->TrackEvent(AutoCompletingBuilder::QuorrelGameEnd2(
        timeProvider->GetCurrentTimeInSeconds(), e.levelId, e.gameRoundId, e.seed, e.levelDefinitionId,
        e.gameEndReason, e.levelDuration, e.extraInfo));
}

// A funnel step carries its own time stamp.
void TrackingEventsHandler::OnFunnelEvent(const Events::FunnelEvent& e) {
    // clientTimestamp fills the first argument, where the other handlers pass whole seconds from
    // the time provider, so whoever raises a funnel event must use the same unit.
    trackingService->TrackEvent(AutoCompletingBuilder::QuorrelFunnel(e.clientTimestamp, e.funnelName, e.stepName,
                                                                      e.stepOrdinal, e.stepDuration, e.gameRoundId,
                                                                      e.extraInfo));
}

// The source screen is always sent empty.
void TrackingEventsHandler::OnGuiShowEvent(const Events::GuiShowEvent& e) {
    // The empty string holds the place of the source screen; leaving it out would shift funnelId
    // and details into the wrong arguments.
    trackingService->TrackEvent(AutoCompletingBuilder::QuorrelAppGuiShown(
        timeProvider->GetCurrentTimeInSeconds(), e.guiScreen, std::string(), e.funnelId, e.details));
}

// Hiding a screen sends nothing to tracking. The handler is still subscribed, so Shutdown has to
// remove it like the others.
void TrackingEventsHandler::OnGuiHideEvent(const Events::GuiHideEvent&) {}

// Names the element as well as the screen it belongs to. The funnel id is passed on as received,
// so an interaction can be tied to a shown screen that carried the same id.
void TrackingEventsHandler::OnGuiInteractionEvent(const Events::GuiInteractionEvent& e) {
    trackingService->TrackEvent(AutoCompletingBuilder::QuorrelAppGuiInteraction(
        timeProvider->GetCurrentTimeInSeconds(), e.guiScreen, e.elementId, e.funnelId, e.details));
}

// Reports a change of lives as an item transaction, with the item type and game feature fixed by
// constants. Amount and balance go out as the event gives them, with no arithmetic here: an amount
// of 1 and 5 lives after the change are sent as 1 and 5.
void TrackingEventsHandler::OnLivesUpdatedEvent(const Events::LivesUpdatedEvent& e) {
    using Text = ::Vesk::ItemDelivererClient::Text;
    // Shared by every text argument for which the lives event has no value.
    const Text none;
    // The arguments are matched by position only, and neighbours often hold the same none or 0, so
    // the inline names are the guide when one is added or moved. The user id is read for each
    // event, so a change of user shows up in the next transaction.
    trackingService->TrackEvent(::Vesk::ItemDelivererClient::Builder::AppItemTransaction6(
        identityManager->GetCoreUserId(), /*senderCoreUserId*/ 0, LivesItemType, /*itemPayload*/ none, e.amount,
        e.livesAfterChange, /*durationSeconds*/ 0, /*itemLevel*/ 0, LivesGameFeatureId, e.featureDetails,
        /*placement*/ none, /*gameFunnelId*/ none, e.progression, e.gameRoundId, /*transactionType*/ 0,
        /*transactionSubType*/ 0, e.txnRef, /*productId*/ none, /*productVersionId*/ none, /*details*/ none,
        Engine::Application::version(), /*clientDeliveryId*/ none, /*serverDeliveryId*/ none,
        /*gameFeatureProgress*/ 0));
}

}  // namespace Vesk::Pemble::Shared
