/*
 * Waits for a tap on close or for a new life, and answers both with the same OnClose callback.
 * Setup stores that callback and attaches the button handler and the lives subscription; hiding
 * removes both. The popup does not hide itself, which is left to whoever receives the callback.
 */
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"

#include "Engine/GameObject.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "PopupSupport.hpp"

namespace Pemble::Tiles {

using Shared::RUVO::Events::LivesUpdatedEvent;
using Vaula::Common::VaulaEventsEnums;

void NoMoreLivesPopup::Inject(Di::Container& container) {
    Inject(container.Resolve<Shared::ILifeService>(), container.Resolve<Shared::IEventService>(),
           container.Resolve<Vesk::Pemble::Shared::IAudioService>());
}

void NoMoreLivesPopup::Inject(std::shared_ptr<Shared::ILifeService> lifeService,
                              std::shared_ptr<Shared::IEventService> eventService,
                              std::shared_ptr<Vaula::IVaulaAudioService> audioService) {
    lifeService_ = std::move(lifeService);
    eventService_ = std::move(eventService);
    audioService_ = std::move(audioService);
}

void NoMoreLivesPopup::Awake() {
    PopupSupport::InjectFromContainers(*this, "NoMoreLivesPopup",
                                       {Shared::InjectionContainers::TilesMeta, Shared::InjectionContainers::TilesRoot});
}

void NoMoreLivesPopup::OnDestroy() { Unsubscribe(); }

void NoMoreLivesPopup::Setup(const std::any& args) {
    popupArgs_ = PopupSupport::ArgsOf<Args>(args);
    if (closeButton) {
        closeButton->onClick.AddListener([this]() { InvokeOnClose(); });
    }
    if (eventService_) {
        // Once, however often the popup is set up before it is hidden.
        Unsubscribe();
        eventService_->Subscribe<LivesUpdatedEvent>(
            Shared::EventDelegate<LivesUpdatedEvent>::Bind<&NoMoreLivesPopup::OnLivesUpdated>(this));
        subscribed_ = true;
    }
}

// The event only prompts a look at the life service, so an update that still leaves no life keeps
// the popup waiting.
void NoMoreLivesPopup::OnLivesUpdated(const LivesUpdatedEvent& /*event*/) {
    if (lifeService_ && lifeService_->HasLife()) {
        InvokeOnClose();
    }
}

// The receiver is not told whether a tap or a new life caused the call and has to check the lives
// itself, as LosePopup::OnNoMoreLivesClosed does.
void NoMoreLivesPopup::InvokeOnClose() const {
    if (popupArgs_ && popupArgs_->OnClose) {
        popupArgs_->OnClose();
    }
}

// Setup, hiding and destruction each call this, so it can run with no subscription in place.
void NoMoreLivesPopup::Unsubscribe() {
    if (eventService_) {
        eventService_->Unsubscribe<LivesUpdatedEvent>(
            Shared::EventDelegate<LivesUpdatedEvent>::Bind<&NoMoreLivesPopup::OnLivesUpdated>(this));
    }
    subscribed_ = false;
}

Runtime::Task<void> NoMoreLivesPopup::InternalShow(OpenType /*type*/, bool /*animate*/) {
    gameObject().SetActive(true);
    PopupSupport::Trigger(audioService_, VaulaEventsEnums::Ui_Popup_Open);
    return Runtime::CompletedTask();
}

// Undoes Setup as well as the show: the popup needs a new Setup before its close button and life
// updates work again.
Runtime::Task<void> NoMoreLivesPopup::InternalHide(CloseType /*type*/, bool /*animate*/) {
    gameObject().SetActive(false);
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
    }
    PopupSupport::Trigger(audioService_, VaulaEventsEnums::Ui_Popup_Close);
    Unsubscribe();
    return Runtime::CompletedTask();
}

}  // namespace Pemble::Tiles
