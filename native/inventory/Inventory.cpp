// libruvo-inventory stand-in. Item balances live in "inventory.json" under the SDK's synced
// folder. An item type comes into being (balance 0) the first time its handle is asked for;
// ids below 1 are not found. A transaction checks every change first and applies all of
// them or none, then saves the file atomically and tells the item-update subscribers. A
// result that would go below 0 or past the 32-bit range is rejected locally. There is no
// server: a sync answers true and reports a server failure to its subscribers.
//
// Crediting is idempotent by reference: a transaction whose tracking data names a
// transactionRef records that reference with its result in the same atomic write as the
// balances ("applied"), and a later transaction with the same reference changes nothing and
// answers the first result. Only the newest MaxReceipts references are kept: a repeat comes
// from a delivery whose answer was not yet saved, and those are few, while every receipt
// kept for good would grow the file (rewritten and fsynced whole on every transaction)
// past its reader's cap. Transaction ids never repeat, even after the file is lost (the
// store reserves them), and an item entry the reader cannot take (a balance past the 32-bit
// range) is kept as it is, with a warning, and written back unchanged; its item id answers
// ITEM_TYPE_NOT_SUPPORTED, so no second entry for the same item is ever written beside it.
//
// A transaction that cannot be saved (the file or its id reservation cannot be written, or
// the text would pass the reader's cap) changes nothing, keeps no receipt and answers
// NOT_SAVED, never LOCALLY_REJECTED: the caller may try the same transaction again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Export.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_inventory.h"

namespace {

using AccountStandin::Json;

template <typename Callback>
struct Subscriber {
    Callback callback = nullptr;
    void* userData = nullptr;
};

// References kept as applied: the newest this many.
constexpr std::size_t MaxReceipts = 1024;

// N of "tx-N"; 0 for any other text (such a receipt is the oldest).
int64_t TransactionNumber(const std::string& transactionId) {
    if (transactionId.rfind("tx-", 0) != 0 || transactionId.size() > 21 ||
        transactionId.find_first_not_of("0123456789", 3) != std::string::npos || transactionId.size() == 3) {
        return 0;
    }
    return std::stoll(transactionId.substr(3));
}

struct InventoryImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    std::mutex mutex;
    AccountStandin::Store store;
    std::map<int64_t, uint32_t> balances;  // item type id -> balance
    Json::Array keptItems;                  // entries the reader could not take, written back as read
    std::set<int64_t> keptIds;              // item ids among them, which no new entry may take
    std::map<std::string, Json> applied;    // transactionRef -> {"status", "transactionId"}
    std::multimap<int64_t, std::string> receiptOrder;  // transaction number -> transactionRef
    int64_t nextTransaction = 1;
    int64_t nextSubscription = 1;
    int32_t openResults = 0;
    // Called outside `mutex`; an unsubscribe returns once no call to that subscriber runs.
    StandinCore::SubscriberList<Subscriber<Marshaling_C_API_InventoryItemUpdateCallback>> itemSubscribers;
    StandinCore::SubscriberList<Subscriber<Marshaling_C_API_InventoryServerSyncCompletedCallback>> syncSubscribers;
    StandinCore::SubscriberList<Subscriber<Marshaling_C_API_InventoryRejectedTransactionCallback>> rejectSubscribers;
    std::vector<unsigned char> lastChanges;
    int32_t lastChangesCount = 0;
    bool lastHadTracking = false;

    void Load() {
        nextTransaction = store.NextId("nextTransaction");
        if (const Json* items = store.Data().Find("items")) {
            for (const Json& item : items->Items()) {
                const int64_t id = item.Int("id", 0);
                const int64_t balance = item.Int("balance", -1);
                if (id > 0 && balance >= 0 && balance <= UINT32_MAX && !balances.contains(id)) {
                    balances[id] = static_cast<uint32_t>(balance);
                } else {
                    StandinCore::Warn(store.Path().string() + ": item entry " + item.Dump() +
                                      " cannot be taken; kept as it is");
                    keptItems.push_back(item);
                    if (id > 0) {
                        keptIds.insert(id);
                    }
                }
            }
        }
        if (const Json* refs = store.Data().Find("applied")) {
            for (const auto& [reference, receipt] : refs->Members()) {
                Remember(reference, receipt);
            }
            PruneReceipts();
        }
    }
    void Remember(const std::string& reference, Json receipt) {
        receiptOrder.emplace(TransactionNumber(receipt.Text("transactionId")), reference);
        applied[reference] = std::move(receipt);
    }
    void Forget(const std::string& reference) {
        const auto found = applied.find(reference);
        if (found == applied.end()) {
            return;
        }
        const auto [from, to] = receiptOrder.equal_range(TransactionNumber(found->second.Text("transactionId")));
        for (auto it = from; it != to; ++it) {
            if (it->second == reference) {
                receiptOrder.erase(it);
                break;
            }
        }
        applied.erase(found);
    }
    // Drops the oldest receipts past MaxReceipts (once they are no longer on disk either).
    void PruneReceipts() {
        while (applied.size() > MaxReceipts) {
            applied.erase(receiptOrder.begin()->second);
            receiptOrder.erase(receiptOrder.begin());
        }
    }
    bool Save() {
        Json::Array items;
        for (const auto& [id, balance] : balances) {
            items.push_back(Json(Json::Object{{"id", Json(id)}, {"balance", Json(static_cast<int64_t>(balance))}}));
        }
        items.insert(items.end(), keptItems.begin(), keptItems.end());
        Json::Object data{{"nextTransaction", Json(nextTransaction)}, {"items", Json(std::move(items))}};
        Json::Object receipts;
        for (auto it = receiptOrder.rbegin(); it != receiptOrder.rend() && receipts.size() < MaxReceipts; ++it) {
            receipts.emplace(it->second, applied.at(it->second));
        }
        if (!receipts.empty()) {
            data["applied"] = Json(std::move(receipts));
        }
        store.Data() = Json(std::move(data));
        if (!store.Save()) {
            return false;
        }
        PruneReceipts();
        return true;
    }
    // The next transaction id, reserved before it is handed out; nothing when the
    // reservation cannot be written (the id could repeat after the file is lost).
    std::optional<std::string> TakeTransactionId() {
        if (!store.Reserve("nextTransaction", nextTransaction)) {
            return std::nullopt;
        }
        return "tx-" + std::to_string(nextTransaction++);
    }
};

InventoryImpl& Self(const InventoryState& state) { return *static_cast<InventoryImpl*>(state.impl); }

// A handle is the item type id itself, carried as an opaque pointer.
void* HandleOf(const int64_t id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
int64_t IdOf(const Marshaling_C_API_InventoryItemHandle handle) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(handle.handle));
}

char* CopyText(const std::string& text) {
    char* const copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

Marshaling_C_API_InventorySingleItemHandleResult GetHandle(const InventoryState state,
                                                           const Marshaling_C_API_InventoryItemTypeIdSingle id) {
    InventoryImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    Marshaling_C_API_InventorySingleItemHandleResult result{};
    if (id.itemId < 1) {
        result.status = RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_ID_NOT_FOUND;
        return result;
    }
    if (!self.balances.contains(id.itemId) && self.keptIds.contains(id.itemId)) {
        // The stored entry of this item cannot be taken; a fresh one beside it would make two.
        result.status = RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_NOT_SUPPORTED;
        return result;
    }
    // A new item starts at 0, which is also what a missing entry reads as: when this save
    // fails (the store has logged it) the answer is still right, and the next save writes it.
    if (self.balances.emplace(id.itemId, 0).second) {
        static_cast<void>(self.Save());
    }
    result.status = RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
    result.itemHandle.handle = HandleOf(id.itemId);
    return result;
}

Marshaling_C_API_InventoryBalanceResult GetBalance(const InventoryState state,
                                                   const Marshaling_C_API_InventoryItemHandle itemHandle) {
    InventoryImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    Marshaling_C_API_InventoryBalanceResult result{};
    const auto found = self.balances.find(IdOf(itemHandle));
    if (found == self.balances.end()) {
        result.status = RUVO_INVENTORY_OPERATION_STATUS_INVALID_ITEM_HANDLE;
        return result;
    }
    result.status = RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
    result.balance = found->second;
    return result;
}

struct Change {
    int64_t id;
    bool set;  // set the balance to `amount`, else add it
    int64_t amount;
};

std::string ReferenceOf(const Marshaling_C_API_InventoryTrackingMetadata* const tracking) {
    return tracking != nullptr && tracking->transactionRef != nullptr ? tracking->transactionRef : "";
}

// Checks every change, applies all or none, saves, then tells the subscribers (outside the
// lock). A reference already applied answers its first result and changes nothing.
Marshaling_C_API_InventoryCommitTransactionResult Commit(InventoryImpl& self, const std::vector<Change>& changes,
                                                         const std::string& reference) {
    Marshaling_C_API_InventoryCommitTransactionResult result{};
    std::vector<std::pair<int64_t, uint32_t>> updated;
    {
        const std::lock_guard lock(self.mutex);
        if (const auto first = self.applied.find(reference); !reference.empty() && first != self.applied.end()) {
            result.status = static_cast<int32_t>(first->second.Int("status"));
            result.transactionId = CopyText(first->second.Text("transactionId"));
            ++self.openResults;
            return result;
        }
        std::map<int64_t, uint32_t> next;
        int32_t status = RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
        for (const Change& change : changes) {
            const auto found = self.balances.find(change.id);
            if (found == self.balances.end()) {
                status = RUVO_INVENTORY_OPERATION_STATUS_INVALID_ITEM_HANDLE;
                break;
            }
            const int64_t current = next.contains(change.id) ? next[change.id] : found->second;
            const int64_t value = change.set ? change.amount : current + change.amount;
            if (value < 0 || value > UINT32_MAX) {
                status = RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED;
                break;
            }
            next[change.id] = static_cast<uint32_t>(value);
        }
        ++self.openResults;
        const std::optional<std::string> transactionId = self.TakeTransactionId();
        if (!transactionId) {
            result.status = RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED;
            return result;
        }
        result.status = status;
        result.transactionId = CopyText(*transactionId);
        if (!reference.empty()) {
            self.Remember(reference, Json(Json::Object{{"status", Json(status)}, {"transactionId", Json(*transactionId)}}));
        }
        const std::map<int64_t, uint32_t> before = self.balances;
        if (status == RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL) {
            for (const auto& [id, value] : next) {
                self.balances[id] = value;
                updated.emplace_back(id, value);
            }
        }
        // A refusal is saved too (it keeps the counter and the receipt). Nothing is applied
        // or kept when the file cannot take it, so the same reference may come again; a
        // refusal stays a refusal, a change becomes NOT_SAVED.
        if (!self.Save()) {
            self.balances = before;
            self.Forget(reference);
            updated.clear();
            if (status == RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL) {
                result.status = RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED;
            }
        }
    }
    if (!updated.empty()) {
        std::vector<Marshaling_C_API_InventoryBalanceUpdate> balances(updated.size());
        std::vector<Marshaling_C_API_InventoryItemUpdate> updates(updated.size());
        std::vector<Marshaling_C_API_InventoryItemUpdates> all(updated.size());
        for (std::size_t i = 0; i < updated.size(); ++i) {
            balances[i].newBalance = updated[i].second;
            updates[i].newBalance = &balances[i];
            all[i].itemHandle.handle = HandleOf(updated[i].first);
            all[i].itemUpdates = &updates[i];
            all[i].itemUpdatesCount = 1;
        }
        self.itemSubscribers.Notify([&](const auto& subscriber) {
            subscriber.callback(all.data(), static_cast<int32_t>(all.size()), subscriber.userData);
        });
    }
    return result;
}

Marshaling_C_API_InventoryCommitTransactionResult SetBalance(const InventoryState state,
                                                             const Marshaling_C_API_InventoryItemHandle itemHandle,
                                                             const uint32_t value,
                                                             const Marshaling_C_API_InventoryTrackingMetadata* const trackingData) {
    return Commit(Self(state), {Change{IdOf(itemHandle), true, static_cast<int64_t>(value)}}, ReferenceOf(trackingData));
}

Marshaling_C_API_InventoryCommitTransactionResult ChangeBalance(const InventoryState state,
                                                                const Marshaling_C_API_InventoryItemHandle itemHandle,
                                                                const int32_t value,
                                                                const Marshaling_C_API_InventoryTrackingMetadata* const trackingData) {
    return Commit(Self(state), {Change{IdOf(itemHandle), false, value}}, ReferenceOf(trackingData));
}

Marshaling_C_API_InventoryCommitTransactionResult ChangeBalances(
    const InventoryState state, const Marshaling_C_API_InventoryBalanceChange* const balanceChanges,
    const int32_t balanceChangesCount, const Marshaling_C_API_InventoryTrackingMetadata* const trackingData) {
    InventoryImpl& self = Self(state);
    std::vector<Change> changes;
    const int32_t count = balanceChanges != nullptr && balanceChangesCount > 0 ? balanceChangesCount : 0;
    {
        const std::lock_guard lock(self.mutex);
        self.lastChangesCount = balanceChangesCount;
        self.lastHadTracking = trackingData != nullptr;
        const auto* const bytes = reinterpret_cast<const unsigned char*>(balanceChanges);
        self.lastChanges.assign(bytes, bytes + static_cast<std::size_t>(count) * sizeof(*balanceChanges));
    }
    for (int32_t i = 0; i < count; ++i) {
        changes.push_back(Change{IdOf(balanceChanges[i].itemHandle), false, balanceChanges[i].value});
    }
    return Commit(self, changes, ReferenceOf(trackingData));
}

void FreeResult(const InventoryState state, const Marshaling_C_API_InventoryCommitTransactionResult result) {
    InventoryImpl& self = Self(state);
    std::free(const_cast<char*>(result.transactionId));
    const std::lock_guard lock(self.mutex);
    --self.openResults;
}

template <typename List, typename Callback>
int64_t Subscribe(InventoryImpl& self, List& list, const Callback callback, void* const userData) {
    int64_t handle = 0;
    {
        const std::lock_guard lock(self.mutex);
        handle = self.nextSubscription++;
    }
    list.Add(handle, {callback, userData});
    return handle;
}

template <typename List>
void Unsubscribe(List& list, const int64_t handle) {
    list.Remove(handle);
}

int64_t SubscribeItem(const InventoryState state, const Marshaling_C_API_InventoryItemUpdateCallback callback,
                      void* const userData) {
    return Subscribe(Self(state), Self(state).itemSubscribers, callback, userData);
}
void UnsubscribeItem(const InventoryState state, const int64_t handle) {
    Unsubscribe(Self(state).itemSubscribers, handle);
}
int64_t SubscribeSync(const InventoryState state, const Marshaling_C_API_InventoryServerSyncCompletedCallback callback,
                      void* const userData) {
    return Subscribe(Self(state), Self(state).syncSubscribers, callback, userData);
}
void UnsubscribeSync(const InventoryState state, const int64_t handle) {
    Unsubscribe(Self(state).syncSubscribers, handle);
}
int64_t SubscribeReject(const InventoryState state, const Marshaling_C_API_InventoryRejectedTransactionCallback callback,
                        void* const userData) {
    return Subscribe(Self(state), Self(state).rejectSubscribers, callback, userData);
}
void UnsubscribeReject(const InventoryState state, const int64_t handle) {
    Unsubscribe(Self(state).rejectSubscribers, handle);
}

void SendSync(InventoryImpl& self, const int32_t result) {
    self.syncSubscribers.Notify([&](const auto& subscriber) { subscriber.callback(result, subscriber.userData); });
}

uint8_t SyncServer(const InventoryState state) {
    SendSync(Self(state), RUVO_INVENTORY_SERVER_SYNC_RESULT_SERVER_FAILURE);
    return 1;
}

}  // namespace

extern "C" {

RUVO_STANDIN_DEFINE_CONTROL(inventory)

RUVO_STANDIN_EXPORT InventoryModule* ruvo_inventory_instantiate(
    void* const logger, void* const fileSystem, void* const taskQueue, void* rootDirProvider,
    void* const jsonRpc, void* const sessionKeyProvider, void* const urlProvider, void* const identity) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_inventory_instantiate failed");
        return nullptr;
    }
    auto* const block = new (std::nothrow) InventoryModule{};
    if (block == nullptr) {
        return nullptr;
    }
    auto* const impl = new InventoryImpl();
    impl->dependencies = StandinCore::Dependencies{logger,  fileSystem,         taskQueue,   rootDirProvider,
                                                   jsonRpc, sessionKeyProvider, urlProvider, identity};
    impl->store = AccountStandin::Store(AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::Synced),
                                        "inventory.json");
    impl->Load();
    block->state.impl = impl;
    block->state.internalRuvoData = nullptr;
    block->api = InventoryApi{&GetHandle,      &GetBalance,       &SetBalance,      &ChangeBalance,   &ChangeBalances,
                              &FreeResult,     &SubscribeItem,    &UnsubscribeItem, &SyncServer,      &SubscribeSync,
                              &UnsubscribeSync, &SubscribeReject, &UnsubscribeReject};
    control.Report("ruvo_inventory_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_inventory_free(InventoryModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    delete static_cast<InventoryImpl*>(instance->state.impl);
    delete instance;
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report("ruvo_inventory_free");
}

RUVO_STANDIN_EXPORT int32_t ruvo_inventory_standin_open_results(InventoryModule* const instance) {
    const std::lock_guard lock(Self(instance->state).mutex);
    return Self(instance->state).openResults;
}

RUVO_STANDIN_EXPORT int32_t ruvo_inventory_standin_last_changes(InventoryModule* const instance, void* const out,
                                                                const int32_t capacity, int32_t* const hadTracking) {
    InventoryImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    const std::size_t bytes = std::min<std::size_t>(self.lastChanges.size(), capacity > 0 ? capacity : 0);
    if (out != nullptr && bytes > 0) {
        std::memcpy(out, self.lastChanges.data(), bytes);
    }
    if (hadTracking != nullptr) {
        *hadTracking = self.lastHadTracking ? 1 : 0;
    }
    return self.lastChangesCount;
}

RUVO_STANDIN_EXPORT void ruvo_inventory_standin_send_item_updates(
    InventoryModule* const instance, const Marshaling_C_API_InventoryItemUpdates* const allItemUpdates,
    const int32_t allItemUpdatesCount) {
    InventoryImpl& self = Self(instance->state);
    self.itemSubscribers.Notify(
        [&](const auto& subscriber) { subscriber.callback(allItemUpdates, allItemUpdatesCount, subscriber.userData); });
}

RUVO_STANDIN_EXPORT void ruvo_inventory_standin_send_rejection(
    InventoryModule* const instance, const Marshaling_C_API_InventoryRejectedTransactionNotification* const notification) {
    InventoryImpl& self = Self(instance->state);
    self.rejectSubscribers.Notify([&](const auto& subscriber) { subscriber.callback(notification, subscriber.userData); });
}

RUVO_STANDIN_EXPORT void ruvo_inventory_standin_send_sync_result(InventoryModule* const instance, const int32_t result) {
    SendSync(Self(instance->state), result);
}

}  // extern "C"

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(inventory, InventoryModule, InventoryImpl)
