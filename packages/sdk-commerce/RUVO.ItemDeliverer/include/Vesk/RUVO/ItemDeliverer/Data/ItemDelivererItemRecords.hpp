/*
 * Defines managed value types that mirror C structs passed to and from the item deliverer library.
 * Each type derives from a common base parameterised with itself and its C twin, and offers the
 * same set of operations: compare, hash, lay out as C and read back from C. Simple records hold
 * numbers and texts; package records hold one list, usually of such records, and pass through two
 * extra list steps when laid out. Required members are optionals, so absence can be represented
 * and is detected on use, not on construction. The aliases at the end bind the shared writer and
 * array templates to each record.
 */
#pragma once
// The item deliverer's item, package and receiver-query records: items and their
// packages, balances, item-id lists, display values, the deliver result, per-deliverer
// notification counts, notification ids, and the client's is-receiver answer.
// Required references (identifier texts, lists) are held as optionals and refused
// (null-reference error) where they are compared on the left, hashed or laid out while absent.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererEnums.hpp"
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererRecord.hpp"

// The C twins, complete only in the sources.
struct Marshaling_C_API_ItemDelivererDeliverResult;
// These stay at global scope, outside the namespace, to name the C types. Incomplete types are
// enough here because the header uses them only as template arguments, reference parameters and
// declared return types; code that calls CreateNative needs the full definition.
struct Marshaling_C_API_ItemDelivererDeliveryInfo;
struct Marshaling_C_API_ItemDelivererDeliveryInfoList;
struct Marshaling_C_API_ItemDelivererDisplayValue;
struct Marshaling_C_API_ItemDelivererDisplayValuePackage;
struct Marshaling_C_API_ItemDelivererIdTypePackage;
struct Marshaling_C_API_ItemDelivererIdTypeStruct;
struct Marshaling_C_API_ItemDelivererIsClientReceiverItem;
struct Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse;
struct Marshaling_C_API_ItemDelivererItem;
struct Marshaling_C_API_ItemDelivererItemBalance;
struct Marshaling_C_API_ItemDelivererItemIdPackage;
struct Marshaling_C_API_ItemDelivererItemPackage;

namespace Vesk::RUVO::ItemDeliverer::Data {

// A flat record: its list steps are empty because it holds no list. Nothing in it is required, so
// a default-constructed item can be compared and hashed at once.
class ItemDelivererItem : public ItemDelivererRecordBase<ItemDelivererItem, Marshaling_C_API_ItemDelivererItem> {
public:
    ItemDelivererItem() = default;
    // Texts are taken by value and moved into place, so a caller handing over a temporary pays for
    // no second copy. The records below do the same.
    ItemDelivererItem(const std::int64_t itemId, const std::int64_t amount, std::optional<std::string> payload,
                      const std::int64_t itemLevel, const std::int64_t durationSeconds)
        : ItemId(itemId),
          Amount(amount),
          Payload(std::move(payload)),
          ItemLevel(itemLevel),
          DurationSeconds(durationSeconds) {}

    std::int64_t ItemId = 0;
    std::int64_t Amount = 0;
    // Absent and present-but-empty are different states, and equality keeps them apart.
    std::optional<std::string> Payload;  // optional
    std::int64_t ItemLevel = 0;
    std::int64_t DurationSeconds = 0;

    // Comparing optionals does not refuse absence: two items with ItemId 5, Amount 1 and no
    // payload are equal if the remaining numbers match, while giving one of them a payload makes
    // them differ.
    friend bool operator==(const ItemDelivererItem& a, const ItemDelivererItem& b) noexcept {
        return a.ItemId == b.ItemId && a.Amount == b.Amount && a.Payload == b.Payload && a.ItemLevel == b.ItemLevel &&
               a.DurationSeconds == b.DurationSeconds;
    }
    // Must agree with operator==: items that compare equal have to hash alike, so the hash may
    // draw only on fields compared above. The same rule binds every record here.
    std::int32_t GetHashCode() const noexcept;

    // Const, so laying out leaves the managed record as it was. Use the returned struct only while
    // the allocator is alive, because the record's layout is held there.
    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    // The result owns its payload as a std::string, so it does not depend on the native struct
    // after the call returns.
    static ItemDelivererItem FromNative(const Native& native);
};

// The list wrapper around items, used for a delivery's contents and for the change-balance
// question put to the game.
class ItemDelivererItemPackage
    : public ItemDelivererRecordBase<ItemDelivererItemPackage, Marshaling_C_API_ItemDelivererItemPackage> {
public:
    ItemDelivererItemPackage() = default;

    // Starts as an empty list, not as absent, so a new package can be used straight away.
    // Resetting the optional is what makes later use fail.
    std::optional<RecordList<ItemDelivererItem>> Items = RecordList<ItemDelivererItem>{};  // required

    // Both lists go through Required before they are compared, so an absent list on either side is
    // refused, even when both are absent. That is why this operator, unlike the item's, is not
    // noexcept.
    friend bool operator==(const ItemDelivererItemPackage& a, const ItemDelivererItemPackage& b) {
        return Lists::Equal(Required(a.Items), Required(b.Items));
    }
    // Not noexcept, because an absent list is refused here too.
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Defined in the sources, unlike the inline empty versions in the flat records, because this
    // record has a list to place. A record that gains a list member needs both of these steps
    // filled in.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererItemPackage FromNative(const Native& native);
};

// Pairs an item id with a balance. The receiver response carries a list of these when the game
// answers a change-balance question.
class ItemDelivererItemBalance
    : public ItemDelivererRecordBase<ItemDelivererItemBalance, Marshaling_C_API_ItemDelivererItemBalance> {
public:
    ItemDelivererItemBalance() = default;
    ItemDelivererItemBalance(const std::int64_t itemId, const std::int64_t balance) : ItemId(itemId), Balance(balance) {}

    std::int64_t ItemId = 0;
    std::int64_t Balance = 0;

    friend bool operator==(const ItemDelivererItemBalance& a, const ItemDelivererItemBalance& b) noexcept {
        return a.ItemId == b.ItemId && a.Balance == b.Balance;
    }
    // Can be noexcept because both fields are plain numbers and there is nothing to refuse.
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererItemBalance FromNative(const Native& native);
};

// Plain 64-bit ids: the C array holds every entry (nothing to skip).
class ItemDelivererItemIdPackage
    : public ItemDelivererRecordBase<ItemDelivererItemIdPackage, Marshaling_C_API_ItemDelivererItemIdPackage> {
public:
    ItemDelivererItemIdPackage() = default;

    // A plain vector instead of a RecordList, since the elements are numbers with no C twin of
    // their own. Zero and repeated ids are kept as ordinary entries.
    std::optional<std::vector<std::int64_t>> ItemIds = std::vector<std::int64_t>{};  // required

    // Vector equality compares sizes and then entries in order, so {1, 2} and {2, 1} are unequal.
    // An absent list on either side is refused first.
    friend bool operator==(const ItemDelivererItemIdPackage& a, const ItemDelivererItemIdPackage& b) {
        return Required(a.ItemIds) == Required(b.ItemIds);
    }
    // Since {1, 2} and {2, 1} count as different lists, the hash is free to depend on order.
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererItemIdPackage FromNative(const Native& native);
};

// One line of the game's answer to the config provider's question: an item id and a yes-or-no
// flag.
class ItemDelivererIsClientReceiverItem
    : public ItemDelivererRecordBase<ItemDelivererIsClientReceiverItem,
                                     Marshaling_C_API_ItemDelivererIsClientReceiverItem> {
public:
    ItemDelivererIsClientReceiverItem() = default;
    ItemDelivererIsClientReceiverItem(const std::int64_t itemId, const bool isClient)
        : ItemId(itemId), IsClient(isClient) {}

    std::int64_t ItemId = 0;
    // Defaults to false, so an entry whose flag was never set answers no.
    bool IsClient = false;

    friend bool operator==(const ItemDelivererIsClientReceiverItem& a,
                           const ItemDelivererIsClientReceiverItem& b) noexcept {
        return a.ItemId == b.ItemId && a.IsClient == b.IsClient;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererIsClientReceiverItem FromNative(const Native& native);
};

// The whole answer to one config-provider question. It does not hold the deliverer id, which
// travels beside it as a separate argument, and nothing here checks that the entries match the ids
// that were asked about; the code that builds the answer has to see to that.
class ItemDelivererIsClientReceiverPackageResponse
    : public ItemDelivererRecordBase<ItemDelivererIsClientReceiverPackageResponse,
                                     Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse> {
public:
    ItemDelivererIsClientReceiverPackageResponse() = default;

    // An untouched response has an empty list, which is a valid answer with no entries and
    // different from an absent list.
    std::optional<RecordList<ItemDelivererIsClientReceiverItem>> Items =
        RecordList<ItemDelivererIsClientReceiverItem>{};  // required

    friend bool operator==(const ItemDelivererIsClientReceiverPackageResponse& a,
                           const ItemDelivererIsClientReceiverPackageResponse& b) {
        return Lists::Equal(Required(a.Items), Required(b.Items));
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererIsClientReceiverPackageResponse FromNative(const Native& native);
};

// A key and value pair in which either text may be missing. Two pairs that both lack a key are
// equal if their values match, because optionals are compared without refusing absence.
class ItemDelivererDisplayValue
    : public ItemDelivererRecordBase<ItemDelivererDisplayValue, Marshaling_C_API_ItemDelivererDisplayValue> {
public:
    ItemDelivererDisplayValue() = default;
    ItemDelivererDisplayValue(std::optional<std::string> key, std::optional<std::string> value)
        : Key(std::move(key)), Value(std::move(value)) {}

    std::optional<std::string> Key;    // optional
    std::optional<std::string> Value;  // optional

    friend bool operator==(const ItemDelivererDisplayValue& a, const ItemDelivererDisplayValue& b) noexcept {
        return a.Key == b.Key && a.Value == b.Value;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererDisplayValue FromNative(const Native& native);
};

// Keeps its pairs in a list, not a map, so the type itself does not prevent the same key from
// appearing twice.
class ItemDelivererDisplayValuePackage
    : public ItemDelivererRecordBase<ItemDelivererDisplayValuePackage, Marshaling_C_API_ItemDelivererDisplayValuePackage> {
public:
    ItemDelivererDisplayValuePackage() = default;

    std::optional<RecordList<ItemDelivererDisplayValue>> Values = RecordList<ItemDelivererDisplayValue>{};  // required

    friend bool operator==(const ItemDelivererDisplayValuePackage& a, const ItemDelivererDisplayValuePackage& b) {
        return Lists::Equal(Required(a.Values), Required(b.Values));
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererDisplayValuePackage FromNative(const Native& native);
};

// The answer to a Deliver call, and the record later passed to FreeDeliverResult.
class ItemDelivererDeliverResult
    : public ItemDelivererRecordBase<ItemDelivererDeliverResult, Marshaling_C_API_ItemDelivererDeliverResult> {
public:
    // Leaves DelivererId absent and Error at its no-error value. Such a result reads as a success
    // but is refused when hashed, laid out or used as the left side of a comparison, so set the id
    // first.
    ItemDelivererDeliverResult() = default;
    ItemDelivererDeliverResult(std::optional<std::string> delivererId, const ItemDelivererDeliverError error)
        : DelivererId(std::move(delivererId)), Error(error) {}

    std::optional<std::string> DelivererId;  // required
    ItemDelivererDeliverError Error = ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_NO_ERROR;

    // The id is checked before the error code. An absent id on the left is therefore refused even
    // when the two error codes already differ; swapping the operands of && would hide that case.
    friend bool operator==(const ItemDelivererDeliverResult& a, const ItemDelivererDeliverResult& b) {
        return RequiredEquals(a.DelivererId, b.DelivererId) && a.Error == b.Error;
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Empty because the id is a text, not a list, so an absent id is not caught in this step.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererDeliverResult FromNative(const Native& native);
};

// Ties a deliverer id to a notification count, one entry of the list passed to the notify
// callback.
class ItemDelivererDeliveryInfo
    : public ItemDelivererRecordBase<ItemDelivererDeliveryInfo, Marshaling_C_API_ItemDelivererDeliveryInfo> {
public:
    // Gives a count of 0 and no id, so the id must be filled in before the record is hashed or
    // laid out.
    ItemDelivererDeliveryInfo() = default;
    ItemDelivererDeliveryInfo(std::optional<std::string> delivererId, const std::int32_t notifyCount)
        : DelivererId(std::move(delivererId)), NotifyCount(notifyCount) {}

    std::optional<std::string> DelivererId;  // required
    // A signed 32-bit number, narrower than the 64-bit ids and amounts in the other records, so
    // check the range before assigning from one of those.
    std::int32_t NotifyCount = 0;

    // The id is examined first, as in the deliver result, so an absent left id is refused whatever
    // the counts are.
    friend bool operator==(const ItemDelivererDeliveryInfo& a, const ItemDelivererDeliveryInfo& b) {
        return RequiredEquals(a.DelivererId, b.DelivererId) && a.NotifyCount == b.NotifyCount;
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererDeliveryInfo FromNative(const Native& native);
};

// The payload of the notify callback. Despite its singular name, the DeliveryInfo member is a
// list.
class ItemDelivererDeliveryInfoList
    : public ItemDelivererRecordBase<ItemDelivererDeliveryInfoList, Marshaling_C_API_ItemDelivererDeliveryInfoList> {
public:
    ItemDelivererDeliveryInfoList() = default;

    std::optional<RecordList<ItemDelivererDeliveryInfo>> DeliveryInfo = RecordList<ItemDelivererDeliveryInfo>{};  // required

    // Refuses an absent list on either side; two default-constructed lists are both present and
    // empty.
    friend bool operator==(const ItemDelivererDeliveryInfoList& a, const ItemDelivererDeliveryInfoList& b) {
        return Lists::Equal(Required(a.DeliveryInfo), Required(b.DeliveryInfo));
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static ItemDelivererDeliveryInfoList FromNative(const Native& native);
};

// Wraps a single required text so that ids can travel as an array of C structs.
class ItemDelivererIdTypeStruct
    : public ItemDelivererRecordBase<ItemDelivererIdTypeStruct, Marshaling_C_API_ItemDelivererIdTypeStruct> {
public:
    ItemDelivererIdTypeStruct() = default;
    // Explicit, so a bare string does not turn into an id record by accident. Passing an absent
    // optional is accepted here and is refused only when the id is used.
    explicit ItemDelivererIdTypeStruct(std::optional<std::string> id) : Id(std::move(id)) {}

    std::optional<std::string> Id;  // required

    friend bool operator==(const ItemDelivererIdTypeStruct& a, const ItemDelivererIdTypeStruct& b) {
        return RequiredEquals(a.Id, b.Id);
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static ItemDelivererIdTypeStruct FromNative(const Native& native);
};

// Lists the notifications to remove and is the argument of DeleteNotifications.
class ItemDelivererIdTypePackage
    : public ItemDelivererRecordBase<ItemDelivererIdTypePackage, Marshaling_C_API_ItemDelivererIdTypePackage> {
public:
    ItemDelivererIdTypePackage() = default;

    // Present but empty by default. The list may be there while an entry inside it still lacks its
    // Id, and each such entry is refused in its own right when used.
    std::optional<RecordList<ItemDelivererIdTypeStruct>> Ids = RecordList<ItemDelivererIdTypeStruct>{};  // required

    friend bool operator==(const ItemDelivererIdTypePackage& a, const ItemDelivererIdTypePackage& b) {
        return Lists::Equal(Required(a.Ids), Required(b.Ids));
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    // Builds a fresh package that owns its list and texts, leaving the native struct untouched
    // through the const reference.
    static ItemDelivererIdTypePackage FromNative(const Native& native);
};

// The writers and array writers by the Parts' names.
using MarshalingItemDelivererItemWriter = RecordWriter<ItemDelivererItem>;
using MarshalingItemDelivererItemPackageWriter = RecordWriter<ItemDelivererItemPackage>;
using MarshalingItemDelivererItemBalanceWriter = RecordWriter<ItemDelivererItemBalance>;
using MarshalingItemDelivererItemIdPackageWriter = RecordWriter<ItemDelivererItemIdPackage>;
using MarshalingItemDelivererIsClientReceiverItemWriter = RecordWriter<ItemDelivererIsClientReceiverItem>;
using MarshalingItemDelivererIsClientReceiverPackageResponseWriter = RecordWriter<ItemDelivererIsClientReceiverPackageResponse>;
using MarshalingItemDelivererDisplayValueWriter = RecordWriter<ItemDelivererDisplayValue>;
using MarshalingItemDelivererDisplayValuePackageWriter = RecordWriter<ItemDelivererDisplayValuePackage>;
using MarshalingItemDelivererDeliverResultWriter = RecordWriter<ItemDelivererDeliverResult>;
using MarshalingItemDelivererDeliveryInfoWriter = RecordWriter<ItemDelivererDeliveryInfo>;
using MarshalingItemDelivererDeliveryInfoListWriter = RecordWriter<ItemDelivererDeliveryInfoList>;
using MarshalingItemDelivererIdTypeStructWriter = RecordWriter<ItemDelivererIdTypeStruct>;
using MarshalingItemDelivererIdTypePackageWriter = RecordWriter<ItemDelivererIdTypePackage>;

using MarshalingItemDelivererItemExtension = RecordArrayExtension<ItemDelivererItem>;
using MarshalingItemDelivererItemPackageExtension = RecordArrayExtension<ItemDelivererItemPackage>;
using MarshalingItemDelivererItemBalanceExtension = RecordArrayExtension<ItemDelivererItemBalance>;
using MarshalingItemDelivererItemIdPackageExtension = RecordArrayExtension<ItemDelivererItemIdPackage>;
using MarshalingItemDelivererIsClientReceiverItemExtension = RecordArrayExtension<ItemDelivererIsClientReceiverItem>;
using MarshalingItemDelivererIsClientReceiverPackageResponseExtension =
    RecordArrayExtension<ItemDelivererIsClientReceiverPackageResponse>;
using MarshalingItemDelivererDisplayValueExtension = RecordArrayExtension<ItemDelivererDisplayValue>;
using MarshalingItemDelivererDisplayValuePackageExtension = RecordArrayExtension<ItemDelivererDisplayValuePackage>;
using MarshalingItemDelivererDeliverResultExtension = RecordArrayExtension<ItemDelivererDeliverResult>;
using MarshalingItemDelivererDeliveryInfoExtension = RecordArrayExtension<ItemDelivererDeliveryInfo>;
using MarshalingItemDelivererDeliveryInfoListExtension = RecordArrayExtension<ItemDelivererDeliveryInfoList>;
using MarshalingItemDelivererIdTypeStructExtension = RecordArrayExtension<ItemDelivererIdTypeStruct>;
using MarshalingItemDelivererIdTypePackageExtension = RecordArrayExtension<ItemDelivererIdTypePackage>;

}  // namespace Vesk::RUVO::ItemDeliverer::Data
