/*
 * Gives the player the configured starting currencies once per item type. For each configured
 * entry it checks its own saved record, then the inventory, grants the amount if neither knows the
 * type, saves the inventory and only then saves the record. The record is loaded at construction
 * and kept in memory between calls, so SeedIfPossible can be called repeatedly.
 */
#include "Pemble/Shared/Services/Currency/CurrencySeeder.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Engine/Debug.hpp"
#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"
#include "Runtime/Exceptions.hpp"

namespace Vesk::Pemble::Shared {

CurrencySeeder::CurrencySeeder(std::shared_ptr<ICurrencySeedConfigProvider> configProvider,
                               std::shared_ptr<::Pemble::Shared::ILocalPersister> localPersister,
                               std::shared_ptr<InventoryUpdater> inventoryUpdater,
                               std::shared_ptr<InventoryProvider> inventoryProvider)
    : configProvider_(std::move(configProvider)),
      localPersister_(std::move(localPersister)),
      inventoryUpdater_(std::move(inventoryUpdater)),
      inventoryProvider_(std::move(inventoryProvider)) {
    if (!configProvider_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "configProvider");
    }
    if (!localPersister_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "localPersister");
    }
    if (!inventoryUpdater_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "inventoryUpdater");
    }
    if (!inventoryProvider_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "inventoryProvider");
    }
    // Has to follow the null checks, because it dereferences the persister. Without a loaded
    // record it starts from an empty one, as on a first run.
    data_ = ::Pemble::Shared::SaveData::LoadOrDefault(*localPersister_, *this, "CurrencySeeder").value_or(SeedData());
}

// With a config of 500 coins, the first run finds neither record nor item, adds 500 and records
// the type; the next run finds the record and skips the entry. If the same type is configured
// twice, the second entry is skipped as well.
void CurrencySeeder::SeedIfPossible() {
    for (const CurrencySeedConfig& seed : configProvider_->GetConfig()) {
        if (IsSeeded(seed.ItemType())) {
            continue;
        }
        // Covers a lost record with an intact inventory: granting again here would give the
        // starting amount twice.
        if (inventoryProvider_->GetItem(seed.ItemType())) {
            Engine::Debug::LogWarning("CurrencySeeder: no record of the first-run grant of item type " +
                                      std::to_string(static_cast<std::int32_t>(seed.ItemType())) +
                                      ", but the inventory already holds it; recorded as granted, nothing added.");
        } else {
            inventoryUpdater_->ApplyDelta(::Pemble::Shared::InventoryItem(seed.ItemType(), seed.Amount()), nullptr);
        }
        // Added in memory before the save is tried, so the type is not granted again in this
        // session even if saving fails.
        data_.seededCurrencies.push_back(seed.ItemType());
        // The grant is recorded only once the inventory holds it on disk: a record ahead of
        // the coins would lose them for good. Without it the next start finds the coins
        // (and records the grant) or grants them again.
        if (!inventoryUpdater_->SavePending()) {
            Engine::Debug::LogWarning("CurrencySeeder: the inventory could not be saved; the first-run grant of item type " +
                                      std::to_string(static_cast<std::int32_t>(seed.ItemType())) +
                                      " is recorded once it is.");
            // Goes on with the next currency, so one failed save does not hold up the others. The
            // type stays in the list, which is written as a whole by the next successful pass
            // through the save below.
            continue;
        }
        localPersister_->Save(*this, false);
    }
}

bool CurrencySeeder::IsSeeded(const Constants::QuorrelItemType itemType) const {
    return std::find(data_.seededCurrencies.begin(), data_.seededCurrencies.end(), itemType) !=
           data_.seededCurrencies.end();
}

}  // namespace Vesk::Pemble::Shared
