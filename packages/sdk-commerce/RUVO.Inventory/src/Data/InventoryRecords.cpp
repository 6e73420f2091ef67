/*
 * Converts inventory records to and from their C structs and computes their hashes. CreateNative
 * fills a struct and FromNative reads one. Records with nested data need three steps in order:
 * CalculateLists reserves buffer sections, CreateNative stores the addresses of those sections,
 * and CopyLists writes the nested data into them. The sections are found by the address of the
 * source object, so the record must not be moved or changed between the steps. Required stops
 * records that lack a field they cannot do without, and the assertions pin the layouts both sides
 * rely on.
 */
#include "Vesk/RUVO/Inventory/Data/InventoryRecords.hpp"

#include <cstddef>

#include "ruvo_inventory.h"

namespace Vesk::RUVO::Inventory::Data {

using ModuleApiBase::Marshaling::RecordHash;
using ModuleApiBase::Marshaling::ToAddress;
using ModuleApiBase::Marshaling::ToPointer;

// A handle is a single pointer, so this holds only with 8-byte pointers; a 32-bit build stops here
// instead of exchanging structs of another shape.
static_assert(sizeof(Marshaling_C_API_InventoryItemHandle) == 8);
static_assert(sizeof(Marshaling_C_API_InventoryItemTypeIdSingle) == 8);
static_assert(sizeof(Marshaling_C_API_InventorySingleItemHandleResult) == 16);
// The status takes the first 4 bytes, and 4 bytes of padding bring the pointer-sized handle to its
// alignment: 4 + 4 + 8 = 16 in all.
static_assert(offsetof(Marshaling_C_API_InventorySingleItemHandleResult, itemHandle) == 8);
static_assert(sizeof(Marshaling_C_API_InventoryBalanceResult) == 8);
// Changes are passed to the library as an array, so this size is also the distance between
// entries: the third one starts at byte 32.
static_assert(sizeof(Marshaling_C_API_InventoryBalanceChange) == 16);
static_assert(offsetof(Marshaling_C_API_InventoryBalanceChange, value) == 8);
static_assert(sizeof(Marshaling_C_API_InventoryBalanceUpdate) == 4);
static_assert(sizeof(Marshaling_C_API_InventoryItemUpdate) == 8);
static_assert(sizeof(Marshaling_C_API_InventoryItemUpdates) == 24);
// The handle and the array pointer take 8 bytes each, which puts the count at 16; the count and
// its padding fill the rest up to 24.
static_assert(offsetof(Marshaling_C_API_InventoryItemUpdates, itemUpdatesCount) == 16);
static_assert(sizeof(Marshaling_C_API_InventoryCommitTransactionResult) == 16);
static_assert(sizeof(Marshaling_C_API_InventoryRejectedTransactionNotification) == 16);
static_assert(sizeof(Marshaling_C_API_InventoryTrackingMetadata) == 112);
// Nine 8-byte fields come first, 9 * 8 = 72. The round id and three text pointers add 32 more,
// which puts gameFeatureProgress at 104.
static_assert(offsetof(Marshaling_C_API_InventoryTrackingMetadata, gameRoundId) == 72);
static_assert(offsetof(Marshaling_C_API_InventoryTrackingMetadata, gameFeatureProgress) == 104);

namespace {

// Shared by the handle's own CreateNative and by the records that embed a handle by value. It
// needs no allocator, because the number is only turned back into a pointer and nothing behind it
// is read.
Marshaling_C_API_InventoryItemHandle HandleStruct(const InventoryItemHandle& handle) {
    Marshaling_C_API_InventoryItemHandle native{};
    native.handle = ToPointer(handle.Handle);
    return native;
}

}  // namespace

// ---- InventoryItemHandle ----

std::int32_t InventoryItemHandle::GetHashCode() const noexcept {
    RecordHash hash;
    // The hash covers the number alone, so two records holding the same handle value hash alike,
    // whatever the handle refers to.
    hash.Add(RecordHash::Of(static_cast<std::int64_t>(Handle)));
    return hash.Value();
}
InventoryItemHandle::Native InventoryItemHandle::CreateNative(MultiLevelStructAllocator&) const { return HandleStruct(*this); }
InventoryItemHandle InventoryItemHandle::FromNative(const Native& native) { return InventoryItemHandle(ToAddress(native.handle)); }

// ---- InventoryItemTypeIdSingle ----

std::int32_t InventoryItemTypeIdSingle::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(ItemId));
    return hash.Value();
}
InventoryItemTypeIdSingle::Native InventoryItemTypeIdSingle::CreateNative(MultiLevelStructAllocator&) const {
    // The braces zero the struct, so a field that is not assigned afterwards holds zero and not
    // leftover stack contents. The other CreateNative methods start the same way.
    Native native{};
    native.itemId = ItemId;
    return native;
}
InventoryItemTypeIdSingle InventoryItemTypeIdSingle::FromNative(const Native& native) {
    return InventoryItemTypeIdSingle(native.itemId);
}

// ---- InventorySingleItemHandleResult ----

std::int32_t InventorySingleItemHandleResult::GetHashCode() const {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    // A result without a handle throws here, which is why this hash is not noexcept, unlike those
    // of the records made up of plain numbers.
    hash.Add(Required(ItemHandle).GetHashCode());
    return hash.Value();
}
InventorySingleItemHandleResult::Native InventorySingleItemHandleResult::CreateNative(MultiLevelStructAllocator&) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    // The C struct embeds the handle by value and has no way to say that it is absent, so a
    // missing one has to fail before anything is sent.
    native.itemHandle = HandleStruct(Required(ItemHandle));
    return native;
}
InventorySingleItemHandleResult InventorySingleItemHandleResult::FromNative(const Native& native) {
    // The status is cast without a range check. The handle is filled in whatever the status says,
    // so its presence in the record is no sign of success.
    return InventorySingleItemHandleResult(static_cast<InventoryOperationStatus>(native.status),
                                           InventoryItemHandle::FromNative(native.itemHandle));
}

// ---- InventoryBalanceResult ----

std::int32_t InventoryBalanceResult::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    hash.Add(RecordHash::Of(Balance));
    return hash.Value();
}
InventoryBalanceResult::Native InventoryBalanceResult::CreateNative(MultiLevelStructAllocator&) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    native.balance = Balance;
    return native;
}
InventoryBalanceResult InventoryBalanceResult::FromNative(const Native& native) {
    return InventoryBalanceResult(static_cast<InventoryOperationStatus>(native.status), native.balance);
}

// ---- InventoryBalanceChange ----

std::int32_t InventoryBalanceChange::GetHashCode() const {
    RecordHash hash;
    hash.Add(RecordHash::Of(Value));
    hash.Add(Required(ItemHandle).GetHashCode());
    return hash.Value();
}
InventoryBalanceChange::Native InventoryBalanceChange::CreateNative(MultiLevelStructAllocator&) const {
    Native native{};
    // For a list of changes this check applies entry by entry: one change without a handle throws,
    // so the native transaction call is not reached.
    native.itemHandle = HandleStruct(Required(ItemHandle));
    native.value = Value;
    return native;
}
InventoryBalanceChange InventoryBalanceChange::FromNative(const Native& native) {
    // The record takes the value first and the handle second, the reverse of the C struct, where
    // the value sits at offset 8.
    return InventoryBalanceChange(native.value, InventoryItemHandle::FromNative(native.itemHandle));
}

// ---- InventoryBalanceUpdate ----

std::int32_t InventoryBalanceUpdate::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(NewBalance));
    return hash.Value();
}
InventoryBalanceUpdate::Native InventoryBalanceUpdate::CreateNative(MultiLevelStructAllocator&) const {
    Native native{};
    native.newBalance = NewBalance;
    return native;
}
InventoryBalanceUpdate InventoryBalanceUpdate::FromNative(const Native& native) {
    return InventoryBalanceUpdate(native.newBalance);
}

// ---- InventoryItemUpdate ----

std::int32_t InventoryItemUpdate::GetHashCode() const noexcept {
    RecordHash hash;
    // A missing balance is a normal state here: nothing is added and the hash keeps its starting
    // value, where other records would throw through Required.
    if (NewBalance) {
        hash.Add(NewBalance->GetHashCode());
    }
    return hash.Value();
}
InventoryItemUpdate::Native InventoryItemUpdate::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The lookup key is the address of the NewBalance object inside this record, the same key
    // CalculateLists registered. A copy of the record has another address and would not match the
    // reserved section.
    native.newBalance = NewBalance ? static_cast<Marshaling_C_API_InventoryBalanceUpdate*>(
                                         ToPointer(allocator.GetAddress(&*NewBalance)))
                                   : nullptr;
    return native;
}
void InventoryItemUpdate::CalculateLists(MultiLevelStructAllocator& allocator) const {
    if (NewBalance) {
        // Reserves room for one balance struct. It has to run before CreateNative asks for the
        // address; with no balance nothing is reserved, and CreateNative writes null.
        allocator.CalculateBufferSection<Marshaling_C_API_InventoryBalanceUpdate>(&*NewBalance);
    }
}
void InventoryItemUpdate::CopyLists(MultiLevelStructAllocator& allocator) const {
    if (NewBalance) {
        // Fills the section reserved earlier. Until this has run, the pointer stored by
        // CreateNative leads to memory without the balance in it.
        RecordWriter<InventoryBalanceUpdate>(*NewBalance).CopyMemory(allocator);
    }
}
InventoryItemUpdate InventoryItemUpdate::FromNative(const Native& native) {
    InventoryItemUpdate record;
    // The pointed-to struct is converted into the record, so no native pointer is kept. Null
    // leaves NewBalance empty, which is distinct from a new balance of 0.
    if (native.newBalance != nullptr) {
        record.NewBalance = InventoryBalanceUpdate::FromNative(*native.newBalance);
    }
    return record;
}

// ---- InventoryItemUpdates ----

bool operator==(const InventoryItemUpdates& a, const InventoryItemUpdates& b) {
    // The two sides are treated differently: an absent list, entry or handle on the left throws
    // through Required, while one on the right makes the records unequal.
    const auto& left = Required(a.ItemUpdates);
    if (!b.ItemUpdates || left.size() != b.ItemUpdates->size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        const auto& right = (*b.ItemUpdates)[i];
        // The right entry is tested first, so it decides before the left one is required. With 5,
        // 7 on the left and 5, absent on the right, index 0 matches and index 1 returns false.
        if (!right || !(Required(left[i]) == *right)) {
            return false;
        }
    }
    // Handles are compared last. When the lists already differ, the result is false even if the
    // left record has no handle.
    return b.ItemHandle && Required(a.ItemHandle) == *b.ItemHandle;
}
std::int32_t InventoryItemUpdates::GetHashCode() const {
    RecordHash hash;
    hash.Add(Required(ItemHandle).GetHashCode());
    Lists::Hash(hash, Required(ItemUpdates));
    return hash.Value();
}
InventoryItemUpdates::Native InventoryItemUpdates::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.itemHandle = HandleStruct(Required(ItemHandle));
    // The list is dereferenced without a check, because CalculateLists has already passed it
    // through Required. Calling CreateNative without that step on a record with no list would be
    // undefined behaviour.
    native.itemUpdates = Lists::Address(allocator, *ItemUpdates);
    native.itemUpdatesCount = Lists::WrittenCount(*ItemUpdates, "itemUpdates");
    return native;
}
// Both required fields are tested here, in the first step, so an incomplete record fails before
// space for its list is reserved.
void InventoryItemUpdates::CalculateLists(MultiLevelStructAllocator& allocator) const {
    (void)Required(ItemHandle);
    Lists::Calculate(allocator, Required(ItemUpdates));
}
void InventoryItemUpdates::CopyLists(MultiLevelStructAllocator& allocator) const { Lists::Copy(allocator, *ItemUpdates); }
InventoryItemUpdates InventoryItemUpdates::FromNative(const Native& native) {
    InventoryItemUpdates record(InventoryItemHandle::FromNative(native.itemHandle));
    // A C array carries no length, so the count must travel with the pointer. The handle was read
    // separately and does not depend on the list.
    record.ItemUpdates = Lists::Read<InventoryItemUpdate>(native.itemUpdates, native.itemUpdatesCount, "itemUpdates");
    return record;
}

// ---- InventoryCommitTransactionResult ----

std::int32_t InventoryCommitTransactionResult::GetHashCode() const {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    // Hashing demands a transaction id, although the record can exist without one.
    hash.Add(Required(TransactionId));
    return hash.Value();
}
InventoryCommitTransactionResult::Native InventoryCommitTransactionResult::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    // The text is passed on as an optional, without Required, so a result lacking a transaction id
    // can still be written even though it cannot be hashed.
    native.transactionId = Lists::Text(allocator, TransactionId);
    return native;
}
InventoryCommitTransactionResult InventoryCommitTransactionResult::FromNative(const Native& native) {
    // The record must end up with its own text: TakeResult returns the native struct to the
    // library as soon as this conversion is done.
    return InventoryCommitTransactionResult(static_cast<InventoryOperationStatus>(native.status),
                                            Lists::TextAt(native.transactionId));
}

// ---- InventoryRejectedTransactionNotification ----

std::int32_t InventoryRejectedTransactionNotification::GetHashCode() const {
    RecordHash hash;
    hash.Add(Required(TransactionId));
    // The description goes in as it is and may be absent; only the transaction id is required for
    // the hash.
    hash.Add(RejectionDescription);
    return hash.Value();
}
InventoryRejectedTransactionNotification::Native InventoryRejectedTransactionNotification::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.transactionId = Lists::Text(allocator, TransactionId);
    native.rejectionDescription = Lists::Text(allocator, RejectionDescription);
    return native;
}
InventoryRejectedTransactionNotification InventoryRejectedTransactionNotification::FromNative(const Native& native) {
    return InventoryRejectedTransactionNotification(Lists::TextAt(native.transactionId),
                                                    Lists::TextAt(native.rejectionDescription));
}

// ---- InventoryTrackingMetadata ----

std::int32_t InventoryTrackingMetadata::GetHashCode() const noexcept {
    RecordHash hash;
    // No field goes through Required, so metadata with every text absent can still be hashed, in
    // keeping with noexcept. Texts are added directly, and numbers are first reduced with
    // RecordHash::Of.
    hash.Add(Details);
    hash.Add(TransactionRef);
    hash.Add(RecordHash::Of(TransactionType));
    hash.Add(RecordHash::Of(TransactionSubType));
    hash.Add(RecordHash::Of(GameFeatureId));
    hash.Add(GameFeatureDetails);
    hash.Add(Placement);
    hash.Add(GameFunnelId);
    hash.Add(Progression);
    hash.Add(RecordHash::Of(GameRoundId));
    hash.Add(ProductId);
    hash.Add(ProductVersionId);
    hash.Add(BuildString);
    hash.Add(RecordHash::Of(GameFeatureProgress));
    return hash.Value();
}
InventoryTrackingMetadata::Native InventoryTrackingMetadata::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // Numbers are copied into the struct itself, while texts become pointers obtained with the
    // allocator. The struct is therefore usable only while that allocator lives, which is why the
    // transaction calls keep it in their own scope.
    native.details = Lists::Text(allocator, Details);
    native.transactionRef = Lists::Text(allocator, TransactionRef);
    native.transactionType = TransactionType;
    native.transactionSubType = TransactionSubType;
    native.gameFeatureId = GameFeatureId;
    native.gameFeatureDetails = Lists::Text(allocator, GameFeatureDetails);
    native.placement = Lists::Text(allocator, Placement);
    native.gameFunnelId = Lists::Text(allocator, GameFunnelId);
    native.progression = Lists::Text(allocator, Progression);
    native.gameRoundId = GameRoundId;
    native.productId = Lists::Text(allocator, ProductId);
    native.productVersionId = Lists::Text(allocator, ProductVersionId);
    native.buildString = Lists::Text(allocator, BuildString);
    native.gameFeatureProgress = GameFeatureProgress;
    return native;
}
InventoryTrackingMetadata InventoryTrackingMetadata::FromNative(const Native& native) {
    // The arguments are matched by position and many neighbours share a type, so swapping, say,
    // productId and productVersionId would still compile. Keep this order equal to the
    // constructor's when adding a field, and extend CreateNative and the hash with it.
    return InventoryTrackingMetadata(Lists::TextAt(native.details), Lists::TextAt(native.transactionRef),
                                     native.transactionType, native.transactionSubType, native.gameFeatureId,
                                     Lists::TextAt(native.gameFeatureDetails), Lists::TextAt(native.placement),
                                     Lists::TextAt(native.gameFunnelId), Lists::TextAt(native.progression),
                                     native.gameRoundId, Lists::TextAt(native.productId),
                                     Lists::TextAt(native.productVersionId), Lists::TextAt(native.buildString),
                                     native.gameFeatureProgress);
}

}  // namespace Vesk::RUVO::Inventory::Data
