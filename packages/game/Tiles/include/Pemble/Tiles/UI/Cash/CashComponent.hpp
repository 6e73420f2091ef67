#pragma once
// CashComponent: the coin balance. It reads the balance when created and again at every
// coin change on the event bus, punching the text's scale when coins change; changes of
// other item types are ignored.
#include <memory>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItemUpdatedEvent.hpp"
#include "Runtime/TypeName.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class CashComponent : public Engine::Behaviour {
public:
    using ItemType = Vesk::Constants::QuorrelItemType;
    // The animator trigger set on the text's object at a coin change.
    static constexpr const char* PunchTrigger = "PunchScale";

    // --- Authored (the template sets it) ---
    Engine::Ref<Engine::UI::Text> cashText;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<Shared::IEventService> eventService,
                std::shared_ptr<Shared::IInventoryProvider<ItemType>> itemTypeProvider);
    // Injects from the TilesRoot container, subscribes and shows the balance.
    void Awake() override;
    void OnDestroy() override;

    // The coin amount in decimal; the empty text when no coin item is stored.
    void UpdateCash();
    void OnInventoryUpdated(const Shared::InventoryItemUpdatedEvent<ItemType>& event);

private:
    void Subscribe();
    void Unsubscribe();

    std::shared_ptr<Shared::IEventService> eventService_;
    std::shared_ptr<Shared::IInventoryProvider<ItemType>> itemTypeProvider_;
    bool subscribed_ = false;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::CashComponent, "Pemble.Tiles.CashComponent");
