#pragma once
// Held-back amounts live in memory only. The source's amount and the type's total are
// clamped at 0 independently, so the total is not always the sum of the sources: with 20
// held back by Gameplay, -5 from Meta leaves Meta at 0 and the total at 15.
//
// The mirror listens to the inventory's updates for its whole life and stops listening
// when it is destroyed, so the bus never calls a mirror that is gone.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/IMimicInventory.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItemUpdatedEvent.hpp"
#include "Pemble/Shared/Services/Inventory/MimicInventoryUpdatedEvent.hpp"
#include "Runtime/Arithmetic.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class MimicInventory final : public IMimicInventory<T> {
public:
    MimicInventory(std::shared_ptr<IInventoryProvider<T>> inventoryProvider, std::shared_ptr<IEventService> eventService)
        : inventoryProvider_(std::move(inventoryProvider)), eventService_(std::move(eventService)) {
        if (!inventoryProvider_) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "inventoryProvider");
        }
        if (!eventService_) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "eventService");
        }
        eventService_->Subscribe<InventoryItemUpdatedEvent<T>>(Handler());
    }
    MimicInventory(const MimicInventory&) = delete;
    MimicInventory& operator=(const MimicInventory&) = delete;
    ~MimicInventory() override { eventService_->Unsubscribe<InventoryItemUpdatedEvent<T>>(Handler()); }

    void ApplyDelta(const MimicInventorySource source, const T itemType, const std::int32_t amount) override {
        std::int32_t& held = inventoryDeltas_[source][itemType];
        held = std::max(0, Runtime::WrapAdd(held, amount));
        std::int32_t& total = cachedTotals_[itemType];
        total = std::max(0, Runtime::WrapAdd(total, amount));
        eventService_->Trigger(MimicInventoryUpdatedEvent<T>(itemType, Get(itemType)));
    }

    std::int32_t GetDelta(const MimicInventorySource source, const T itemType) const override {
        const auto bySource = inventoryDeltas_.find(source);
        if (bySource == inventoryDeltas_.end()) {
            return 0;
        }
        const auto held = bySource->second.find(itemType);
        return held == bySource->second.end() ? 0 : held->second;
    }

    std::int32_t Get(const T itemType) override {
        const std::int64_t real = inventoryProvider_->GetItem(itemType).value_or(InventoryItem<T>(itemType, 0)).Amount();
        const auto low32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(real)));
        const auto total = cachedTotals_.find(itemType);
        return Runtime::WrapSub(low32, total == cachedTotals_.end() ? 0 : total->second);
    }

    void Clear() override {
        inventoryDeltas_.clear();
        cachedTotals_.clear();
    }

private:
    EventDelegate<InventoryItemUpdatedEvent<T>> Handler() {
        return EventDelegate<InventoryItemUpdatedEvent<T>>::template Bind<&MimicInventory::OnInventoryUpdated>(this);
    }

    // The provider flushed its cache entry before publishing, so Get includes the change.
    void OnInventoryUpdated(const InventoryItemUpdatedEvent<T>& event) {
        for (const InventoryItemDelta<T>& delta : event.Deltas()) {
            eventService_->Trigger(MimicInventoryUpdatedEvent<T>(delta.ItemType(), Get(delta.ItemType())));
        }
    }

    std::shared_ptr<IInventoryProvider<T>> inventoryProvider_;
    std::shared_ptr<IEventService> eventService_;
    std::map<MimicInventorySource, std::map<T, std::int32_t>> inventoryDeltas_;
    std::map<T, std::int32_t> cachedTotals_;
};

}  // namespace Pemble::Shared
