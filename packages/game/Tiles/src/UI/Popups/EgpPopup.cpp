/*
 * Offers a purchase after a loss for a fixed coin price, or a way out. Setup stores the caller's
 * callbacks, subscribes to inventory updates and wires the buttons; each update then refreshes the
 * price and the choice of buy button. Buying takes the coins, saves, hides the popup and only then
 * runs the buy callback. The subscription outlives a purchase and ends on leaving, on destruction
 * or when the next Setup replaces it.
 */
#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"

#include <exception>
#include <string>

#include "Engine/Debug.hpp"

#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Tiles/Gameplay/EgpConstants.hpp"
#include "PopupSupport.hpp"

namespace Pemble::Tiles {

using Vaula::Common::VaulaEventsEnums;
using ItemType = EgpPopup::ItemType;

void EgpPopup::Inject(Di::Container& container) {
    Inject(Services{container.Resolve<Vesk::Pemble::Shared::IAudioService>(), container.Resolve<PopupManager>(),
                    container.Resolve<Shared::IInventoryProvider<ItemType>>(),
                    container.Resolve<Shared::IInventoryUpdater<ItemType>>(), container.Resolve<Shared::IEventService>()});
}

void EgpPopup::Inject(Services services) { services_ = std::move(services); }

void EgpPopup::Awake() {
    PopupSupport::InjectFromContainers(*this, "EgpPopup", {Shared::InjectionContainers::TilesRoot});
}

// The subscription is bound to this object, so it must not outlive it.
void EgpPopup::OnDestroy() { Unsubscribe(); }

void EgpPopup::Subscribe() {
    if (!services_.eventService) {
        return;
    }
    services_.eventService->Subscribe<InventoryUpdatedEvent>(
        Shared::EventDelegate<InventoryUpdatedEvent>::Bind<&EgpPopup::OnInventoryUpdated>(this));
    subscribed_ = true;
}

void EgpPopup::Unsubscribe() {
    if (!services_.eventService) {
        return;
    }
    // Names the same method and object as Subscribe does; the two calls must stay in step for the
    // handler to be found.
    services_.eventService->Unsubscribe<InventoryUpdatedEvent>(
        Shared::EventDelegate<InventoryUpdatedEvent>::Bind<&EgpPopup::OnInventoryUpdated>(this));
    subscribed_ = false;
}

void EgpPopup::Setup(const std::any& args) {
    egpPopupArgs_ = PopupSupport::ArgsOf<Args>(args);
    // A purchase keeps the subscription and the popup comes back at the next loss: drop
    // the old one first, so one update reaches the popup once and leaving ends it.
    Unsubscribe();
    Subscribe();
    // The order matters: buying comes first and leaving second. Both delegates have the same type,
    // so a swap would still compile.
    TwoButtonPopup::Setup(std::any(TwoButtonPopup::Args(Runtime::Delegate<void()>::Bind<&EgpPopup::OnBuyEgp>(this),
                                                        Runtime::Delegate<void()>::Bind<&EgpPopup::OnLeave>(this))));
    // The subscription reports only later changes, so the current balance is read here once.
    UpdateView();
    ShowSaveFailed(false);
    // Both panels are set in each case because a popup that comes back may still show the panel of
    // the previous loss. Running out of space is shown by outOfMovePanel.
    switch (egpPopupArgs_.loseCondition) {
        case EndGameCondition::LoseOutOfTime:
            if (outOfMovePanel) outOfMovePanel->SetActive(false);
            if (outOfTimePanel) outOfTimePanel->SetActive(true);
            break;
        case EndGameCondition::LoseOutOfSpace:
            if (outOfMovePanel) outOfMovePanel->SetActive(true);
            if (outOfTimePanel) outOfTimePanel->SetActive(false);
            break;
        default:
            break;
    }
}

Runtime::Task<void> EgpPopup::InternalShow(const OpenType type, const bool animate) {
    PopupSupport::Trigger(services_.audioService, VaulaEventsEnums::Ui_Popup_Open);
    return TwoButtonPopup::InternalShow(type, animate);
}

Runtime::Task<void> EgpPopup::InternalHide(const CloseType type, const bool animate) {
    PopupSupport::Trigger(services_.audioService, VaulaEventsEnums::Ui_Popup_Close);
    return TwoButtonPopup::InternalHide(type, animate);
}

// Exactly one of the two buttons is meant to show. A balance equal to the price is enough, while a
// missing provider or a missing coin entry counts as not affordable.
void EgpPopup::UpdateView() {
    const std::string price = std::to_string(EgpConstants::EgpCost);
    if (costTextBuy) costTextBuy->SetText(price);
    if (costTextCannotAfford) costTextCannotAfford->SetText(price);
    bool affordable = false;
    if (services_.inventoryProvider) {
        const auto coins = services_.inventoryProvider->GetItem(ItemType::QuorrelCurrency);
        affordable = coins.has_value() && coins->Amount() >= EgpConstants::EgpCost;
    }
    if (buyButton) buyButton->gameObject().SetActive(affordable);
    if (cannotAffordButton) cannotAffordButton->gameObject().SetActive(!affordable);
}

// Setup and each new purchase attempt clear the message, so it stands only while the latest
// attempt is the one that failed.
void EgpPopup::ShowSaveFailed(const bool failed) {
    if (!saveFailedText) {
        return;
    }
    saveFailedText->SetText(failed ? SaveFailedMessage : "");
    saveFailedText->gameObject().SetActive(failed);
}

void EgpPopup::OnInventoryUpdated(const InventoryUpdatedEvent& /*event*/) { UpdateView(); }

void EgpPopup::OnBuyEgp() { Runtime::FireAndForget(BuyEgpAsync()); }

Runtime::Task<void> EgpPopup::BuyEgpAsync() {
    PopupSupport::Trigger(services_.audioService, VaulaEventsEnums::Ui_Click);
    // The view offers this button only while the balance covers the price.
    ShowSaveFailed(false);
    // The charge is a negative delta applied before the save, so the saved balance already has the
    // price taken off.
    services_.inventoryUpdater->ApplyDelta(
        Shared::InventoryItem<ItemType>(ItemType::QuorrelCurrency, -EgpConstants::EgpCost), nullptr);
    if (!services_.inventoryUpdater->SavePending()) {
        // Nothing is granted for coins a restart would give back: the price is returned
        // and the player may try again.
        services_.inventoryUpdater->ApplyDelta(
            Shared::InventoryItem<ItemType>(ItemType::QuorrelCurrency, EgpConstants::EgpCost), nullptr);
        Engine::Debug::LogWarning("EgpPopup: the purchase could not be saved; nothing was spent.");
        ShowSaveFailed(true);
        co_return;
    }
    // Kept before the hide: the grant runs after it, whatever the popup does meanwhile.
    const Runtime::Delegate<void(std::int64_t)> buyEgp = egpPopupArgs_.buyEgp;
    // The hide is awaited, so the buy callback starts only once it has completed.
    co_await services_.popupManager->HideAsync(PopupId::EgpPopup, true);
    if (buyEgp) {
        buyEgp(EgpConstants::EgpCost);
    }
}

// Unlike a purchase, leaving runs its callback before the hide starts. Unsubscribing comes first,
// so inventory changes made by that callback no longer refresh this popup.
void EgpPopup::OnLeave() {
    PopupSupport::Trigger(services_.audioService, VaulaEventsEnums::Ui_Click);
    Unsubscribe();
    if (egpPopupArgs_.leave) {
        egpPopupArgs_.leave();
    }
    Runtime::FireAndForget(services_.popupManager->HideAsync(PopupId::EgpPopup, true));
}

}  // namespace Pemble::Tiles
