#pragma once
// The starting balance, granted once: each configured type not yet in "_seed_data.json"
// is added to the inventory, recorded and saved before the next one is looked at. A type
// already recorded is skipped whatever its configured amount. So is a type the inventory
// already holds: a seed file lost or damaged (kept aside) must not pay the first run
// again; the type is recorded as granted instead, with a warning.
#include <memory>
#include <string>

#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Services/Currency/ICurrencySeedConfigProvider.hpp"
#include "Pemble/Shared/Services/Currency/ICurrencySeeder.hpp"
#include "Pemble/Shared/Services/Currency/SeedData.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryUpdater.hpp"

namespace Vesk::Pemble::Shared {

class CurrencySeeder final : public ICurrencySeeder, public ::Pemble::Shared::ISaveAble<SeedData> {
public:
    using InventoryUpdater = ::Pemble::Shared::IInventoryUpdater<Constants::QuorrelItemType>;
    using InventoryProvider = ::Pemble::Shared::IInventoryProvider<Constants::QuorrelItemType>;

    CurrencySeeder(std::shared_ptr<ICurrencySeedConfigProvider> configProvider,
                   std::shared_ptr<::Pemble::Shared::ILocalPersister> localPersister,
                   std::shared_ptr<InventoryUpdater> inventoryUpdater,
                   std::shared_ptr<InventoryProvider> inventoryProvider);

    void SeedIfPossible() override;

    SeedData GetSaveData() const override { return data_; }
    std::string GetSaveDataFilename() const override { return "seed_data.json"; }

private:
    bool IsSeeded(Constants::QuorrelItemType itemType) const;

    std::shared_ptr<ICurrencySeedConfigProvider> configProvider_;
    SeedData data_;
    std::shared_ptr<::Pemble::Shared::ILocalPersister> localPersister_;
    std::shared_ptr<InventoryUpdater> inventoryUpdater_;
    std::shared_ptr<InventoryProvider> inventoryProvider_;
};

}  // namespace Vesk::Pemble::Shared
