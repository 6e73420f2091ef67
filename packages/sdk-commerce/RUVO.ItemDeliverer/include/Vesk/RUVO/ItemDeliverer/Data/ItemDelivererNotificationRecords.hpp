/*
 * Defines the larger records exchanged with the item deliverer library: what it reports about
 * deliveries, and what the game sends back when asked to change balances. They are built from the
 * item and package records of the sibling header, held as optionals, so absence can occur at two
 * levels: the nested record itself and a required member inside it. Information flows up as a list
 * of notifications and down as metadata or a receiver response. Comparison, hashing and layout
 * follow the same pattern as in the sibling header, and the order of comparisons decides whether
 * an absent member is noticed.
 */
#pragma once
// The item deliverer's tracking metadata, notifications and the receiver's answer to a
// change-balance request. A notification embeds its two packages, metadata and display
// values by value; a rejected item embeds its item. Nested records and lists are required:
// refused (null-reference error) where compared on the left, hashed or laid out while absent.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererEnums.hpp"
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererItemRecords.hpp"
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererRecord.hpp"

// The C twins, complete only in the sources.
struct Marshaling_C_API_ItemDelivererMetadata;
// Kept at global scope like the other C types; declaring them is enough until a source file builds
// or reads one.
struct Marshaling_C_API_ItemDelivererNotification;
struct Marshaling_C_API_ItemDelivererNotificationList;
struct Marshaling_C_API_ItemDelivererReceiverResponse;
struct Marshaling_C_API_ItemDelivererRejectedItems;

namespace Vesk::RUVO::ItemDeliverer::Data {

// Tracking data of a delivery; every text optional.
class ItemDelivererMetadata
    : public ItemDelivererRecordBase<ItemDelivererMetadata, Marshaling_C_API_ItemDelivererMetadata> {
public:
    // All numbers are zero and all texts absent, which is a complete value here: no member is
    // required, so it can be hashed and compared as it is.
    ItemDelivererMetadata() = default;
    // Many neighbouring parameters share a type, so two swapped arguments, such as productId and
    // productVersionId, still compile. The initialisers follow the declaration order of the
    // fields, which is the order C++ uses to initialise members; keep the two in step when adding
    // a field.
    ItemDelivererMetadata(const std::int64_t transactionType, const std::int64_t transactionSubType,
                          std::optional<std::string> details, std::optional<std::string> transactionRef,
                          const std::int64_t gameFeatureId, std::optional<std::string> gameFeatureDetails,
                          std::optional<std::string> placement, std::optional<std::string> gameFunnelId,
                          std::optional<std::string> progression, const std::int64_t gameRoundId,
                          std::optional<std::string> productId, std::optional<std::string> productVersionId,
                          std::optional<std::string> buildString, const std::int64_t gameFeatureProgress,
                          const std::int64_t senderCoreUserId)
        : TransactionType(transactionType),
          TransactionSubType(transactionSubType),
          Details(std::move(details)),
          TransactionRef(std::move(transactionRef)),
          GameFeatureId(gameFeatureId),
          GameFeatureDetails(std::move(gameFeatureDetails)),
          Placement(std::move(placement)),
          GameFunnelId(std::move(gameFunnelId)),
          Progression(std::move(progression)),
          GameRoundId(gameRoundId),
          ProductId(std::move(productId)),
          ProductVersionId(std::move(productVersionId)),
          BuildString(std::move(buildString)),
          GameFeatureProgress(gameFeatureProgress),
          SenderCoreUserId(senderCoreUserId) {}

    std::int64_t TransactionType = 0;
    std::int64_t TransactionSubType = 0;
    std::optional<std::string> Details;
    std::optional<std::string> TransactionRef;
    std::int64_t GameFeatureId = 0;
    std::optional<std::string> GameFeatureDetails;
    std::optional<std::string> Placement;
    std::optional<std::string> GameFunnelId;
    std::optional<std::string> Progression;
    std::int64_t GameRoundId = 0;
    std::optional<std::string> ProductId;
    std::optional<std::string> ProductVersionId;
    std::optional<std::string> BuildString;
    std::int64_t GameFeatureProgress = 0;
    std::int64_t SenderCoreUserId = 0;

    // Covers all fifteen fields, and a text absent on both sides counts as equal. A new field has
    // to be added here as well, or records that differ only in it will compare equal.
    friend bool operator==(const ItemDelivererMetadata& a, const ItemDelivererMetadata& b) noexcept {
        return a.TransactionType == b.TransactionType && a.TransactionSubType == b.TransactionSubType &&
               a.Details == b.Details && a.TransactionRef == b.TransactionRef && a.GameFeatureId == b.GameFeatureId &&
               a.GameFeatureDetails == b.GameFeatureDetails && a.Placement == b.Placement &&
               a.GameFunnelId == b.GameFunnelId && a.Progression == b.Progression && a.GameRoundId == b.GameRoundId &&
               a.ProductId == b.ProductId && a.ProductVersionId == b.ProductVersionId &&
               a.BuildString == b.BuildString && a.GameFeatureProgress == b.GameFeatureProgress &&
               a.SenderCoreUserId == b.SenderCoreUserId;
    }
    // Noexcept because an absent text is a legal value in this record, not a reason to refuse.
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Both list steps are empty: the record has many texts but no list.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererMetadata FromNative(const Native& native);
};

// One delivery as the library reports it. The C struct puts both packages before both
// statuses; equality and hash follow the field order here.
class ItemDelivererNotification
    : public ItemDelivererRecordBase<ItemDelivererNotification, Marshaling_C_API_ItemDelivererNotification> {
public:
    // Leaves five required members absent: the deliverer id, both packages, the metadata and the
    // display values. Unlike a default-constructed package, which starts with an empty list, this
    // record has to be filled before it can be hashed or laid out.
    ItemDelivererNotification() = default;
    // Accepts absent optionals without complaint; the refusal comes later, at first use. The
    // client and server packages have the same type and can be swapped unnoticed, whereas the two
    // statuses have different enum types and cannot.
    ItemDelivererNotification(const std::int64_t transactionType, const std::int64_t externalId,
                              std::optional<std::string> delivererId, const ItemDelivererClientDeliveryStatus clientStatus,
                              const ItemDelivererServerDeliveryStatus serverStatus,
                              std::optional<ItemDelivererItemPackage> clientDelivery,
                              std::optional<ItemDelivererItemPackage> serverDelivery,
                              std::optional<ItemDelivererMetadata> metadata,
                              std::optional<ItemDelivererDisplayValuePackage> displayValues)
        : TransactionType(transactionType),
          ExternalId(externalId),
          DelivererId(std::move(delivererId)),
          ClientStatus(clientStatus),
          ServerStatus(serverStatus),
          ClientDelivery(std::move(clientDelivery)),
          ServerDelivery(std::move(serverDelivery)),
          Metadata(std::move(metadata)),
          DisplayValues(std::move(displayValues)) {}

    std::int64_t TransactionType = 0;
    std::int64_t ExternalId = 0;
    std::optional<std::string> DelivererId;  // required
    // The two statuses are separate enums, each starting at its own EMPTY value, so client and
    // server progress are recorded independently.
    ItemDelivererClientDeliveryStatus ClientStatus =
        ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_EMPTY;
    ItemDelivererServerDeliveryStatus ServerStatus =
        ItemDelivererServerDeliveryStatus::RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_EMPTY;
    // Absent by default, which differs from a present package with an empty list. Assign a
    // default-constructed package to say that nothing is delivered on this side.
    std::optional<ItemDelivererItemPackage> ClientDelivery;           // required
    std::optional<ItemDelivererItemPackage> ServerDelivery;           // required
    std::optional<ItemDelivererMetadata> Metadata;                    // required
    std::optional<ItemDelivererDisplayValuePackage> DisplayValues;    // required

    // Stops at the first difference, so absence is noticed only if the comparison gets that far.
    // With ExternalId 7 against 8 the result is false and the deliverer id is never examined; with
    // equal numbers, an absent id on the left is refused. Likewise, a missing ClientDelivery on
    // the left goes unnoticed when the statuses differ.
    friend bool operator==(const ItemDelivererNotification& a, const ItemDelivererNotification& b) {
        return a.TransactionType == b.TransactionType && a.ExternalId == b.ExternalId &&
               RequiredEquals(a.DelivererId, b.DelivererId) && a.ClientStatus == b.ClientStatus &&
               a.ServerStatus == b.ServerStatus && RequiredEquals(a.ClientDelivery, b.ClientDelivery) &&
               RequiredEquals(a.ServerDelivery, b.ServerDelivery) && RequiredEquals(a.Metadata, b.Metadata) &&
               RequiredEquals(a.DisplayValues, b.DisplayValues);
    }
    // Has no early exit to rely on as equality does: a notification that compared as unequal
    // without trouble can still be refused here for an absent member.
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // The record has no list of its own, but its two packages and its display values each contain
    // one, so these steps have real work to do. The metadata's own list steps are empty.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererNotification FromNative(const Native& native);
};

// What GetNotifications returns and FreeNotificationList takes back. The managed list owns its
// contents, so it can still be read after the library's memory has been released.
class ItemDelivererNotificationList
    : public ItemDelivererRecordBase<ItemDelivererNotificationList, Marshaling_C_API_ItemDelivererNotificationList> {
public:
    ItemDelivererNotificationList() = default;

    // Present and empty from the start, so having no notifications needs no special handling. The
    // entries are full notifications, each with its own required members.
    std::optional<RecordList<ItemDelivererNotification>> Notifications =
        RecordList<ItemDelivererNotification>{};  // required

    // Both lists must be present, on the right as well as on the left.
    friend bool operator==(const ItemDelivererNotificationList& a, const ItemDelivererNotificationList& b) {
        return Lists::Equal(Required(a.Notifications), Required(b.Notifications));
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Lists are nested here: the outer one holds notifications, and each of those holds packages
    // with lists of their own.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererNotificationList FromNative(const Native& native);
};

// One rejected item; its C struct holds the item first and the status at offset 40.
class ItemDelivererRejectedItems
    : public ItemDelivererRecordBase<ItemDelivererRejectedItems, Marshaling_C_API_ItemDelivererRejectedItems> {
public:
    // Leaves Item absent, so the record has to be given an item before it can be laid out.
    ItemDelivererRejectedItems() = default;
    ItemDelivererRejectedItems(const std::int64_t rejectionStatus, std::optional<ItemDelivererItem> item)
        : RejectionStatus(rejectionStatus), Item(std::move(item)) {}

    // A plain 64-bit number, not an enum, so the type places no limit on its values.
    std::int64_t RejectionStatus = 0;
    // The item's four 64-bit numbers and one 64-bit text pointer make 5 × 8 = 40 bytes, which
    // agrees with the status offset given above.
    std::optional<ItemDelivererItem> Item;  // required

    // The status is compared first, so records with different statuses are unequal even if the
    // left one has no item; with equal statuses an absent left item is refused.
    friend bool operator==(const ItemDelivererRejectedItems& a, const ItemDelivererRejectedItems& b) {
        return a.RejectionStatus == b.RejectionStatus && RequiredEquals(a.Item, b.Item);
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // There is no list to measure, since an item has none, but the step still insists that the
    // item is present. The cast discards the value because only the check matters; with an empty
    // body, an absent item would pass this step unnoticed.
    void CalculateLists(MultiLevelStructAllocator&) const { (void)Required(Item); }
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererRejectedItems FromNative(const Native& native);
};

// The game's answer to a change-balance request. Built from (status) both lists start
// empty; the parameterless form leaves them unset, and such a response cannot be laid out
// until both are set.
class ItemDelivererReceiverResponse
    : public ItemDelivererRecordBase<ItemDelivererReceiverResponse, Marshaling_C_API_ItemDelivererReceiverResponse> {
public:
    ItemDelivererReceiverResponse() = default;
    // Explicit, so a bare status is not silently converted into a response. Both lists are present
    // afterwards and can be appended to directly.
    explicit ItemDelivererReceiverResponse(const ItemDelivererReceiverStatus status)
        : Status(status),
          ItemBalance(RecordList<ItemDelivererItemBalance>{}),
          RejectedItems(RecordList<ItemDelivererRejectedItems>{}) {}

    // Starts as acceptance. A response whose status is never changed therefore tells the library
    // that the delivery was accepted, so a refusal has to be set explicitly.
    ItemDelivererReceiverStatus Status = ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY;
    std::optional<RecordList<ItemDelivererItemBalance>> ItemBalance;      // required
    std::optional<RecordList<ItemDelivererRejectedItems>> RejectedItems;  // required

    // The balances, then the rejected items, then the status.
    friend bool operator==(const ItemDelivererReceiverResponse& a, const ItemDelivererReceiverResponse& b) {
        // Because the status comes last, differing statuses do not shield an absent list. An
        // absent ItemBalance on either side is refused at once; an absent RejectedItems is refused
        // only if the balances are equal, since otherwise the comparison has already ended with
        // false.
        return Lists::Equal(Required(a.ItemBalance), Required(b.ItemBalance)) &&
               Lists::Equal(Required(a.RejectedItems), Required(b.RejectedItems)) && a.Status == b.Status;
    }
    // Needs both lists present, so a parameterless response cannot be hashed until they are set.
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Two separate lists have to be handled in each of these steps, the balances and the rejected
    // items. The rejected entries also check here that their item is present.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererReceiverResponse FromNative(const Native& native);
};

// The writers and array writers by the Parts' names.
using MarshalingItemDelivererMetadataWriter = RecordWriter<ItemDelivererMetadata>;
using MarshalingItemDelivererNotificationWriter = RecordWriter<ItemDelivererNotification>;
using MarshalingItemDelivererNotificationListWriter = RecordWriter<ItemDelivererNotificationList>;
using MarshalingItemDelivererRejectedItemsWriter = RecordWriter<ItemDelivererRejectedItems>;
using MarshalingItemDelivererReceiverResponseWriter = RecordWriter<ItemDelivererReceiverResponse>;

using MarshalingItemDelivererMetadataExtension = RecordArrayExtension<ItemDelivererMetadata>;
using MarshalingItemDelivererNotificationExtension = RecordArrayExtension<ItemDelivererNotification>;
using MarshalingItemDelivererNotificationListExtension = RecordArrayExtension<ItemDelivererNotificationList>;
using MarshalingItemDelivererRejectedItemsExtension = RecordArrayExtension<ItemDelivererRejectedItems>;
using MarshalingItemDelivererReceiverResponseExtension = RecordArrayExtension<ItemDelivererReceiverResponse>;

}  // namespace Vesk::RUVO::ItemDeliverer::Data
