/*
 * Converts notifications, their metadata and receiver responses to and from their C structs, and
 * hashes them. A notification holds its two deliveries, metadata and display values inside its own
 * struct, so it asks a RecordWriter for each embedded struct and passes its list steps on to the
 * records that have lists. Reserving comes before copying, and both go through the lists in the
 * same order. Reading calls FromNative on the embedded structs, so one call on a notification list
 * rebuilds the whole tree.
 */
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererNotificationRecords.hpp"

#include "ruvo_item_deliverer.h"

namespace Vesk::RUVO::ItemDeliverer::Data {

using ModuleApiBase::Marshaling::RecordHash;

// ---- ItemDelivererMetadata ----

std::int32_t ItemDelivererMetadata::GetHashCode() const noexcept {
    // The texts are added without Required, so metadata with some of them absent can be hashed and
    // the method can be noexcept. The numbers go through RecordHash::Of first.
    RecordHash hash;
    hash.Add(RecordHash::Of(TransactionType));
    hash.Add(RecordHash::Of(TransactionSubType));
    hash.Add(Details);
    hash.Add(TransactionRef);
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
    hash.Add(RecordHash::Of(SenderCoreUserId));
    return hash.Value();
}
// Six numbers are stored in the struct and nine texts are placed through the allocator. There are
// no lists, which is why this record has no CalculateLists or CopyLists and why a notification
// does nothing with it in its copy step.
ItemDelivererMetadata::Native ItemDelivererMetadata::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.transactionType = TransactionType;
    native.transactionSubType = TransactionSubType;
    native.details = Lists::Text(allocator, Details);
    native.transactionRef = Lists::Text(allocator, TransactionRef);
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
    native.senderCoreUserId = SenderCoreUserId;
    return native;
}
ItemDelivererMetadata ItemDelivererMetadata::FromNative(const Native& native) {
    // The fifteen arguments are matched by position, and several neighbours are texts, such as
    // gameFunnelId and progression. Swapping two of those would compile and silently exchange the
    // values, so check the order against the constructor when adding a field.
    return ItemDelivererMetadata(native.transactionType, native.transactionSubType, Lists::TextAt(native.details),
                                 Lists::TextAt(native.transactionRef), native.gameFeatureId,
                                 Lists::TextAt(native.gameFeatureDetails), Lists::TextAt(native.placement),
                                 Lists::TextAt(native.gameFunnelId), Lists::TextAt(native.progression),
                                 native.gameRoundId, Lists::TextAt(native.productId),
                                 Lists::TextAt(native.productVersionId), Lists::TextAt(native.buildString),
                                 native.gameFeatureProgress, native.senderCoreUserId);
}

// ---- ItemDelivererNotification ----

std::int32_t ItemDelivererNotification::GetHashCode() const {
    RecordHash hash;
    hash.Add(RecordHash::Of(TransactionType));
    hash.Add(RecordHash::Of(ExternalId));
    hash.Add(Required(DelivererId));
    hash.Add(static_cast<std::int32_t>(ClientStatus));
    hash.Add(static_cast<std::int32_t>(ServerStatus));
    // Each embedded record is hashed on its own and enters as one number. A delivery without its
    // Items fails the inner Required, so the embedded records must be complete as well.
    hash.Add(Required(ClientDelivery).GetHashCode());
    hash.Add(Required(ServerDelivery).GetHashCode());
    hash.Add(Required(Metadata).GetHashCode());
    hash.Add(Required(DisplayValues).GetHashCode());
    return hash.Value();
}
ItemDelivererNotification::Native ItemDelivererNotification::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.transactionType = TransactionType;
    native.externalId = ExternalId;
    native.delivererId = Lists::Text(allocator, DelivererId);
    // The embedded struct is stored by value inside the notification, so CreateNativeBase returns
    // it whole. The list address within it still leads to allocator memory, which CalculateLists
    // must have reserved.
    native.clientDelivery = RecordWriter<ItemDelivererItemPackage>(Required(ClientDelivery)).CreateNativeBase(allocator);
    native.serverDelivery = RecordWriter<ItemDelivererItemPackage>(Required(ServerDelivery)).CreateNativeBase(allocator);
    // Metadata brings texts but no list, so this call is the only writing step it needs.
    native.metadata = RecordWriter<ItemDelivererMetadata>(Required(Metadata)).CreateNativeBase(allocator);
    native.displayValues =
        RecordWriter<ItemDelivererDisplayValuePackage>(Required(DisplayValues)).CreateNativeBase(allocator);
    // The statuses cross as 32-bit numbers; FromNative casts them back without checking them
    // against the enumerators.
    native.clientStatus = static_cast<std::int32_t>(ClientStatus);
    native.serverStatus = static_cast<std::int32_t>(ServerStatus);
    return native;
}
// The embedded records reserve only their lists' sections, never one of their own.
void ItemDelivererNotification::CalculateLists(MultiLevelStructAllocator& allocator) const {
    (void)Required(Metadata);
    // Metadata has no list to reserve, so it is only checked, and that happens before any memory
    // is counted. The false leaves out room for the embedded record itself, because its bytes
    // already lie within the notification's struct.
    RecordWriter<ItemDelivererItemPackage>(Required(ClientDelivery)).CalculateMemory(allocator, false);
    RecordWriter<ItemDelivererItemPackage>(Required(ServerDelivery)).CalculateMemory(allocator, false);
    RecordWriter<ItemDelivererDisplayValuePackage>(Required(DisplayValues)).CalculateMemory(allocator, false);
}
void ItemDelivererNotification::CopyLists(MultiLevelStructAllocator& allocator) const {
    // Fills the lists in the order CalculateLists reserved them: client delivery, server delivery,
    // display values. Change the order in both places or in neither.
    RecordWriter<ItemDelivererItemPackage>(Required(ClientDelivery)).CopyPointees(allocator);
    RecordWriter<ItemDelivererItemPackage>(Required(ServerDelivery)).CopyPointees(allocator);
    RecordWriter<ItemDelivererDisplayValuePackage>(Required(DisplayValues)).CopyPointees(allocator);
}
ItemDelivererNotification ItemDelivererNotification::FromNative(const Native& native) {
    // The constructor takes the two statuses before the deliveries, unlike the order in which
    // CreateNative fills the struct. The order in which the arguments are evaluated is not fixed
    // by the language, so none of these reads may depend on another.
    return ItemDelivererNotification(native.transactionType, native.externalId, Lists::TextAt(native.delivererId),
                                     static_cast<ItemDelivererClientDeliveryStatus>(native.clientStatus),
                                     static_cast<ItemDelivererServerDeliveryStatus>(native.serverStatus),
                                     ItemDelivererItemPackage::FromNative(native.clientDelivery),
                                     ItemDelivererItemPackage::FromNative(native.serverDelivery),
                                     ItemDelivererMetadata::FromNative(native.metadata),
                                     ItemDelivererDisplayValuePackage::FromNative(native.displayValues));
}

// ---- ItemDelivererNotificationList ----

std::int32_t ItemDelivererNotificationList::GetHashCode() const {
    RecordHash hash;
    // Hashing the list reaches down through each notification to its deliveries and display
    // values, so its cost grows with the whole tree and not just with the number of notifications.
    Lists::Hash(hash, Required(Notifications));
    return hash.Value();
}
ItemDelivererNotificationList::Native ItemDelivererNotificationList::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The memory behind this struct is several levels deep. For two notifications with one client
    // item each, the address leads to an array of two structs, each of those to its own item
    // array, and each item to its payload text.
    native.notifications = Lists::Address(allocator, Required(Notifications));
    native.notificationsCount = Lists::WrittenCount(*Notifications, "notifications");
    return native;
}
void ItemDelivererNotificationList::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Elements bring lists of their own, so the space needed depends on the contents of each
    // notification as well as on their number. Nothing in the list may change before CopyLists has
    // run.
    Lists::Calculate(allocator, Required(Notifications));
}
void ItemDelivererNotificationList::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(Notifications));
}
ItemDelivererNotificationList ItemDelivererNotificationList::FromNative(const Native& native) {
    ItemDelivererNotificationList record;
    // Rebuilds each notification in full, so GetNotifications can return records that no longer
    // depend on the native list.
    record.Notifications =
        Lists::Read<ItemDelivererNotification>(native.notifications, native.notificationsCount, "notifications");
    return record;
}

// ---- ItemDelivererRejectedItems ----

std::int32_t ItemDelivererRejectedItems::GetHashCode() const {
    RecordHash hash;
    hash.Add(RecordHash::Of(RejectionStatus));
    // The item is required, but its payload is not, so a rejected item without a payload can be
    // hashed.
    hash.Add(Required(Item).GetHashCode());
    return hash.Value();
}
ItemDelivererRejectedItems::Native ItemDelivererRejectedItems::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The item sits inside this struct by value. Its only outside memory is the payload text, so
    // no list steps are needed for this record.
    native.item = RecordWriter<ItemDelivererItem>(Required(Item)).CreateNativeBase(allocator);
    native.rejectionStatus = RejectionStatus;
    return native;
}
ItemDelivererRejectedItems ItemDelivererRejectedItems::FromNative(const Native& native) {
    // The status comes first in the constructor, although CreateNative writes the item first.
    return ItemDelivererRejectedItems(native.rejectionStatus, ItemDelivererItem::FromNative(native.item));
}

// ---- ItemDelivererReceiverResponse ----

std::int32_t ItemDelivererReceiverResponse::GetHashCode() const {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    // The two lists are hashed in turn, balances before rejected items, and each has to be present
    // even when it is empty.
    Lists::Hash(hash, Required(ItemBalance));
    Lists::Hash(hash, Required(RejectedItems));
    return hash.Value();
}
ItemDelivererReceiverResponse::Native ItemDelivererReceiverResponse::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    // Each address line must stay ahead of its count line, because Required guards the dereference
    // that follows. A response with two balances and no rejected items still needs both lists; the
    // second is then empty, not absent.
    native.itemBalance = Lists::Address(allocator, Required(ItemBalance));
    native.itemBalanceCount = Lists::WrittenCount(*ItemBalance, "itemBalance");
    native.rejectedItems = Lists::Address(allocator, Required(RejectedItems));
    native.rejectedItemsCount = Lists::WrittenCount(*RejectedItems, "rejectedItems");
    return native;
}
void ItemDelivererReceiverResponse::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Both lists are checked before either is reserved, so a missing RejectedItems comes to light
    // before any room has been set aside for the balances.
    const auto& balances = Required(ItemBalance);
    const auto& rejected = Required(RejectedItems);
    Lists::Calculate(allocator, balances);
    Lists::Calculate(allocator, rejected);
}
void ItemDelivererReceiverResponse::CopyLists(MultiLevelStructAllocator& allocator) const {
    // Copies in the order in which the lists were reserved, balances and then rejected items.
    Lists::Copy(allocator, Required(ItemBalance));
    Lists::Copy(allocator, Required(RejectedItems));
}
// The balance count is checked before anything is read, the rejected-items count after the balances.
ItemDelivererReceiverResponse ItemDelivererReceiverResponse::FromNative(const Native& native) {
    // The record starts with its status alone and receives the lists in separate statements. That
    // fixes the order of the two reads, which constructor arguments would leave open.
    ItemDelivererReceiverResponse record(static_cast<ItemDelivererReceiverStatus>(native.status));
    record.ItemBalance = Lists::Read<ItemDelivererItemBalance>(native.itemBalance, native.itemBalanceCount, "itemBalance");
    record.RejectedItems =
        Lists::Read<ItemDelivererRejectedItems>(native.rejectedItems, native.rejectedItemsCount, "rejectedItems");
    return record;
}

}  // namespace Vesk::RUVO::ItemDeliverer::Data
