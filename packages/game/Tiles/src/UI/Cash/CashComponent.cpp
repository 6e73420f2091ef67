/*
 * Shows the player's coin amount and keeps it current through inventory events. Injection
 * subscribes and draws the first value; after that, an event whose deltas include coins triggers
 * the punch animation and a redraw. The amount is read from the provider each time, not summed
 * from deltas.
 */
#include "Pemble/Tiles/UI/Cash/CashComponent.hpp"

#include <algorithm>
#include <string>

#include "../Popups/PopupSupport.hpp"
#include "Di/Container.hpp"
#include "Engine/Animator.hpp"
#include "Engine/GameObject.hpp"

namespace Pemble::Tiles {

using Event = Shared::InventoryItemUpdatedEvent<CashComponent::ItemType>;

void CashComponent::Inject(Di::Container& container) {
    Inject(container.Resolve<Shared::IEventService>(), container.Resolve<Shared::IInventoryProvider<ItemType>>());
}

void CashComponent::Inject(std::shared_ptr<Shared::IEventService> eventService,
                           std::shared_ptr<Shared::IInventoryProvider<ItemType>> itemTypeProvider) {
    // Has to happen while eventService_ still points to the old service. Otherwise a second
    // injection would leave a delegate registered there with no way to remove it.
    Unsubscribe();
    eventService_ = std::move(eventService);
    itemTypeProvider_ = std::move(itemTypeProvider);
    Subscribe();
    UpdateCash();
}

void CashComponent::Awake() {
    PopupSupport::InjectFromContainers(*this, "CashComponent", {Shared::InjectionContainers::TilesRoot});
}

// The delegate is bound to this object's address, so it must be gone before the component is.
void CashComponent::OnDestroy() { Unsubscribe(); }

void CashComponent::UpdateCash() {
    if (!cashText || !itemTypeProvider_) {
        return;
    }
    const auto coins = itemTypeProvider_->GetItem(ItemType::QuorrelCurrency);
    // A missing coin item clears the text, while an existing item with amount 0 shows "0".
    cashText->SetText(coins ? std::to_string(coins->Amount()) : std::string());
}

void CashComponent::OnInventoryUpdated(const Event& event) {
    const bool coinsChanged = std::any_of(event.Deltas().begin(), event.Deltas().end(), [](const auto& delta) {
        return delta.ItemType() == ItemType::QuorrelCurrency;
    });
    if (!coinsChanged) {
        return;
    }
    if (cashText) {
        if (Engine::Animator* const animator = cashText->gameObject().GetComponent<Engine::Animator>()) {
            animator->SetTrigger(PunchTrigger);
        }
    }
    UpdateCash();
}

void CashComponent::Subscribe() {
    // The flag makes repeated calls harmless, so one event never plays the animation twice.
    if (eventService_ && !subscribed_) {
        eventService_->Subscribe<Event>(Shared::EventDelegate<Event>::Bind<&CashComponent::OnInventoryUpdated>(this));
        subscribed_ = true;
    }
}

void CashComponent::Unsubscribe() {
    if (eventService_ && subscribed_) {
        // Binding the same method and object again gives the delegate that identifies the earlier
        // subscription, so none has to be stored.
        eventService_->Unsubscribe<Event>(Shared::EventDelegate<Event>::Bind<&CashComponent::OnInventoryUpdated>(this));
    }
    subscribed_ = false;
}

}  // namespace Pemble::Tiles
