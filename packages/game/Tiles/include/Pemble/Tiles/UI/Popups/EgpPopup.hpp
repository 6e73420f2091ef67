#pragma once
// EgpPopup: the end-of-game offer. A lost level is paused behind it; for EgpCost coins the
// player buys more time (out of time) or a cleared tray (out of space) and plays on, or
// declines and goes on to the lose popup.
//
// The buy button shows only while the balance covers the price, the cannot-afford
// button otherwise; the choice follows the balance while the popup is open, through the
// inventory's update events. The popup spends the coins itself, waits until it has
// finished hiding, then hands the purchase to the level controller (Args::buyEgp).
//
// A purchase whose save fails (a full disk) spends nothing: the popup stays open and says
// so, and the player may try again or decline.
//
// Every set-up drops the popup's inventory subscription before subscribing again, so a
// popup shown at every loss of a level listens once, and after the player leaves no
// update reaches it.
#include "Runtime/TypeName.hpp"
#include <cstdint>
#include <memory>

#include "Engine/GameObject.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryUpdater.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItemUpdatedEvent.hpp"
#include "Pemble/Shared/UI/Panel/TwoButtonPopup.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/Gameplay/EndGameCondition.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Runtime/Delegate.hpp"
#include "Runtime/Task.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class EgpPopup : public Shared::TwoButtonPopup {
public:
    using ItemType = Vesk::Constants::QuorrelItemType;
    using InventoryUpdatedEvent = Shared::InventoryItemUpdatedEvent<ItemType>;
    static constexpr const char* SaveFailedMessage = "The purchase could not be saved. Your coins are kept.";

    struct Args {
        // Called with the price paid, once the popup has finished hiding.
        Runtime::Delegate<void(std::int64_t)> buyEgp;
        // Called when the player declines, before the popup starts hiding.
        Runtime::Delegate<void()> leave;
        EndGameCondition loseCondition = EndGameCondition::LoseOutOfTime;
    };

    struct Services {
        std::shared_ptr<Vaula::IVaulaAudioService> audioService;
        std::shared_ptr<PopupManager> popupManager;
        std::shared_ptr<Shared::IInventoryProvider<ItemType>> inventoryProvider;
        std::shared_ptr<Shared::IInventoryUpdater<ItemType>> inventoryUpdater;
        std::shared_ptr<Shared::IEventService> eventService;
    };

    // --- Authored (the template sets them); button1 is the buy button ---
    Engine::Ref<Engine::UI::Text> costTextBuy;
    Engine::Ref<Engine::UI::Text> costTextCannotAfford;
    Engine::Ref<Shared::ValdryButton> buyButton;
    Engine::Ref<Shared::ValdryButton> cannotAffordButton;
    Engine::Ref<Engine::GameObject> outOfTimePanel;
    Engine::Ref<Engine::GameObject> outOfMovePanel;
    // Shown when the purchase could not be saved; hidden at set-up and at the next try.
    Engine::Ref<Engine::UI::Text> saveFailedText;

    // Resolves the five services from the container.
    void Inject(Di::Container& container);
    void Inject(Services services);

    // Injects from the TilesRoot container when it is registered.
    void Awake() override;
    void OnDestroy() override;

    // `args` must hold an EgpPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;

    // The price on both texts; the buy or the cannot-afford button by the balance.
    void UpdateView();
    // The buy button: spends the price, hides, then calls Args::buyEgp (asynchronously).
    // When the spend cannot be saved the popup stays, showing SaveFailedMessage.
    void OnBuyEgp();
    // The decline button.
    void OnLeave();
    void OnInventoryUpdated(const InventoryUpdatedEvent& event);

    // Whether the popup listens to inventory updates now (tests, tools).
    bool IsSubscribed() const noexcept { return subscribed_; }

private:
    Runtime::Task<void> BuyEgpAsync();
    void ShowSaveFailed(bool failed);
    void Subscribe();
    void Unsubscribe();
    void Trigger(int id) const;

    Services services_;
    Args egpPopupArgs_;
    bool subscribed_ = false;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::EgpPopup, "Pemble.Tiles.EgpPopup");
