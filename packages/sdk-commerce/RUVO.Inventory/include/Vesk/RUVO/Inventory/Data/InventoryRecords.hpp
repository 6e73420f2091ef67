/*
 * Defines value types that carry inventory data between C++ callers and the C structs of the
 * native library. Each record derives from a common base that is given the record itself and its C
 * twin. CreateNative produces the C form and FromNative reads one back, while CalculateLists and
 * CopyLists deal with data held outside the struct itself, so they do nothing in flat records.
 * Records nest: a set of item updates holds a handle and a list, whose elements may each hold a
 * balance. Equality and hashing work on the field values, and the two must agree.
 */
#pragma once
// The inventory's records: item handles and type ids, the answers of the synchronous
// operations, balance changes, tracking metadata and the two notifications with data.
// Required references are held as optionals and refused (null-reference error) where they
// are compared, hashed or written while absent.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Inventory/Data/InventoryRecord.hpp"

// The C twins, complete only in the sources.
struct Marshaling_C_API_InventoryBalanceChange;
struct Marshaling_C_API_InventoryBalanceResult;
struct Marshaling_C_API_InventoryBalanceUpdate;
struct Marshaling_C_API_InventoryCommitTransactionResult;
struct Marshaling_C_API_InventoryItemHandle;
struct Marshaling_C_API_InventoryItemTypeIdSingle;
struct Marshaling_C_API_InventoryItemUpdate;
struct Marshaling_C_API_InventoryItemUpdates;
struct Marshaling_C_API_InventoryRejectedTransactionNotification;
struct Marshaling_C_API_InventorySingleItemHandleResult;
struct Marshaling_C_API_InventoryTrackingMetadata;

namespace Vesk::RUVO::Inventory::Data {

// The fixed 32-bit base lets a variable hold any number of that width, not just the named ones, so
// a switch over a status needs a path for other values. Zero is success and is also what
// default-constructed results start with.
enum class InventoryOperationStatus : std::int32_t {
    RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL = 0,
    RUVO_INVENTORY_OPERATION_STATUS_INVALID_ITEM_HANDLE = 1,
    RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED = 2,
    RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_NOT_SUPPORTED = 3,
    RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_ID_NOT_FOUND = 4,
    RUVO_INVENTORY_OPERATION_STATUS_ITEM_INSTANCE_NOT_FOUND = 5,
};

// Shares its 32-bit base with the integer that the sync callback receives, so the raw result can
// be cast without losing bits.
enum class InventoryServerSyncResult : std::int32_t {
    RUVO_INVENTORY_SERVER_SYNC_RESULT_OK = 0,
    RUVO_INVENTORY_SERVER_SYNC_RESULT_SERVER_FAILURE = 1,
};

struct InventoryConstants {
    // Has the same 64-bit type as the numeric tracking fields, so it can be assigned to them
    // without conversion.
    static constexpr std::int64_t RUVO_INVENTORY_INT64_TRACKING_FIELD_UNUSED = -1;
};

// The library's opaque item handle; never looked behind, never freed here.
class InventoryItemHandle : public InventoryRecordBase<InventoryItemHandle, Marshaling_C_API_InventoryItemHandle> {
public:
    InventoryItemHandle() = default;
    // Marked explicit so that a bare address does not turn into a handle by accident.
    explicit InventoryItemHandle(const NativeAddress handle) : Handle(handle) {}

    NativeAddress Handle = 0;

    // Compares addresses only. Two handles are equal when they name the same native object, and
    // two default handles are equal because both hold 0.
    friend bool operator==(const InventoryItemHandle& a, const InventoryItemHandle& b) noexcept { return a.Handle == b.Handle; }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Both list passes are empty because the record is a single number with nothing stored
    // elsewhere.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryItemHandle FromNative(const Native& native);
};

class InventoryItemTypeIdSingle
    : public InventoryRecordBase<InventoryItemTypeIdSingle, Marshaling_C_API_InventoryItemTypeIdSingle> {
public:
    InventoryItemTypeIdSingle() = default;
    // Because this is explicit, a call such as GetSingleCardinalityItemHandle(42) does not
    // compile; the caller has to name the id type.
    explicit InventoryItemTypeIdSingle(const std::int64_t itemId) : ItemId(itemId) {}

    std::int64_t ItemId = 0;

    friend bool operator==(const InventoryItemTypeIdSingle& a, const InventoryItemTypeIdSingle& b) noexcept {
        return a.ItemId == b.ItemId;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryItemTypeIdSingle FromNative(const Native& native);
};

class InventorySingleItemHandleResult
    : public InventoryRecordBase<InventorySingleItemHandleResult, Marshaling_C_API_InventorySingleItemHandleResult> {
public:
    InventorySingleItemHandleResult() = default;
    InventorySingleItemHandleResult(const InventoryOperationStatus status, std::optional<InventoryItemHandle> itemHandle)
        : Status(status), ItemHandle(std::move(itemHandle)) {}

    // A default-constructed result reads as successful although it has no handle yet, so both
    // fields should be set together.
    InventoryOperationStatus Status = InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
    std::optional<InventoryItemHandle> ItemHandle;  // required

    // The order of the tests decides what an absent handle does. Different statuses give false
    // before either handle is looked at. With equal statuses, an absent handle on the right gives
    // false, while a handle absent only on the left raises the null-reference error. Swapping the
    // operands can therefore change the outcome.
    friend bool operator==(const InventorySingleItemHandleResult& a, const InventorySingleItemHandleResult& b) {
        return a.Status == b.Status && b.ItemHandle && Required(a.ItemHandle) == *b.ItemHandle;
    }
    // Not noexcept, unlike the hash of the handle itself, because an absent handle is refused here
    // with an error.
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // There is no list to measure; the call is made only for its check, so a missing handle stops
    // the conversion in this pass. The cast to void discards the value on purpose.
    void CalculateLists(MultiLevelStructAllocator&) const { (void)Required(ItemHandle); }
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventorySingleItemHandleResult FromNative(const Native& native);
};

class InventoryBalanceResult : public InventoryRecordBase<InventoryBalanceResult, Marshaling_C_API_InventoryBalanceResult> {
public:
    InventoryBalanceResult() = default;
    InventoryBalanceResult(const InventoryOperationStatus status, const std::uint32_t balance)
        : Status(status), Balance(balance) {}

    InventoryOperationStatus Status = InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
    // Zero is both the default and a possible real balance, so read Status before relying on this
    // number.
    std::uint32_t Balance = 0;

    friend bool operator==(const InventoryBalanceResult& a, const InventoryBalanceResult& b) noexcept {
        return a.Status == b.Status && a.Balance == b.Balance;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryBalanceResult FromNative(const Native& native);
};

// The C struct puts the handle first; equality and hash follow the field order here.
class InventoryBalanceChange : public InventoryRecordBase<InventoryBalanceChange, Marshaling_C_API_InventoryBalanceChange> {
public:
    InventoryBalanceChange() = default;
    // Takes the amount first and the handle second, the reverse of the C struct's field order.
    InventoryBalanceChange(const std::int32_t value, std::optional<InventoryItemHandle> itemHandle)
        : Value(value), ItemHandle(std::move(itemHandle)) {}

    // Signed, so one record type covers both directions: 5 adds and -5 takes away.
    std::int32_t Value = 0;
    std::optional<InventoryItemHandle> ItemHandle;  // required

    // The amounts are compared first. Changes of 5 and 7 are unequal at once, even if neither has
    // a handle; with equal amounts, a handle missing only on the left raises the error.
    friend bool operator==(const InventoryBalanceChange& a, const InventoryBalanceChange& b) {
        return a.Value == b.Value && b.ItemHandle && Required(a.ItemHandle) == *b.ItemHandle;
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Checks the required handle during the sizing pass; a balance change has no lists of its own
    // to add.
    void CalculateLists(MultiLevelStructAllocator&) const { (void)Required(ItemHandle); }
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryBalanceChange FromNative(const Native& native);
};

class InventoryBalanceUpdate : public InventoryRecordBase<InventoryBalanceUpdate, Marshaling_C_API_InventoryBalanceUpdate> {
public:
    InventoryBalanceUpdate() = default;
    explicit InventoryBalanceUpdate(const std::uint32_t newBalance) : NewBalance(newBalance) {}

    // Unsigned, in contrast to the signed Value of InventoryBalanceChange: this is a resulting
    // balance, not a difference.
    std::uint32_t NewBalance = 0;

    friend bool operator==(const InventoryBalanceUpdate& a, const InventoryBalanceUpdate& b) noexcept {
        return a.NewBalance == b.NewBalance;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryBalanceUpdate FromNative(const Native& native);
};

// Holds its new balance by pointer, in a section of its own (null when there is none).
class InventoryItemUpdate : public InventoryRecordBase<InventoryItemUpdate, Marshaling_C_API_InventoryItemUpdate> {
public:
    InventoryItemUpdate() = default;

    std::optional<InventoryBalanceUpdate> NewBalance;  // optional

    // Optional comparison treats two absent balances as equal, but an absent balance differs from
    // a present balance of 0. Nothing here is required, so the comparison cannot raise the
    // null-reference error and may be noexcept.
    friend bool operator==(const InventoryItemUpdate& a, const InventoryItemUpdate& b) noexcept {
        return a.NewBalance == b.NewBalance;
    }
    std::int32_t GetHashCode() const noexcept;

    // The returned struct can point at a balance placed in the allocator's memory, so the
    // allocator has to live until the library has finished reading the struct.
    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // This pass and CopyLists have real work here because the balance lies outside the struct.
    // Both have to agree on when a balance is present, or the space reserved would not match what
    // is written.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static InventoryItemUpdate FromNative(const Native& native);
};

class InventoryItemUpdates : public InventoryRecordBase<InventoryItemUpdates, Marshaling_C_API_InventoryItemUpdates> {
public:
    // Leaves both required fields absent, so they must be filled before the record is compared,
    // hashed or written. The constructor that takes a handle starts with an empty list instead,
    // which counts as present.
    InventoryItemUpdates() = default;
    explicit InventoryItemUpdates(std::optional<InventoryItemHandle> itemHandle)
        : ItemHandle(std::move(itemHandle)), ItemUpdates(RecordList<InventoryItemUpdate>{}) {}

    std::optional<InventoryItemHandle> ItemHandle;               // required
    // An absent list and an empty one are different states: the empty list is a valid value with
    // no updates, the absent one is refused.
    std::optional<RecordList<InventoryItemUpdate>> ItemUpdates;  // required

    // The lists first (count, then each left element's own comparison), then the handle.
    friend bool operator==(const InventoryItemUpdates& a, const InventoryItemUpdates& b);
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // The data nests two levels deep, since each update in the list may bring a balance of its
    // own. A record with one update and one balance thus has two pieces outside its own struct.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static InventoryItemUpdates FromNative(const Native& native);
};

class InventoryCommitTransactionResult
    : public InventoryRecordBase<InventoryCommitTransactionResult, Marshaling_C_API_InventoryCommitTransactionResult> {
public:
    InventoryCommitTransactionResult() = default;
    InventoryCommitTransactionResult(const InventoryOperationStatus status, std::optional<std::string> transactionId)
        : Status(status), TransactionId(std::move(transactionId)) {}

    InventoryOperationStatus Status = InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
    // Held as an optional so that a missing id can be told apart from an empty string; an empty
    // string passes the required check.
    std::optional<std::string> TransactionId;  // required

    // Follows the same pattern as the handle results: a differing status or an id missing on the
    // right gives false, and an id missing only on the left raises the error.
    friend bool operator==(const InventoryCommitTransactionResult& a, const InventoryCommitTransactionResult& b) {
        return a.Status == b.Status && b.TransactionId && Required(a.TransactionId) == *b.TransactionId;
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // The id is a string, not a list, so it plays no part in this pass. Unlike the handle checks
    // in other records, a missing id therefore goes unnoticed at this point.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryCommitTransactionResult FromNative(const Native& native);
};

class InventoryRejectedTransactionNotification
    : public InventoryRecordBase<InventoryRejectedTransactionNotification,
                                 Marshaling_C_API_InventoryRejectedTransactionNotification> {
public:
    InventoryRejectedTransactionNotification() = default;
    InventoryRejectedTransactionNotification(std::optional<std::string> transactionId,
                                             std::optional<std::string> rejectionDescription)
        : TransactionId(std::move(transactionId)), RejectionDescription(std::move(rejectionDescription)) {}

    std::optional<std::string> TransactionId;         // required
    std::optional<std::string> RejectionDescription;  // optional

    // The two texts follow different rules. The transaction id is required, so its absence on the
    // left alone is an error. The description is optional: two absent ones match, while an absent
    // one and an empty string do not.
    friend bool operator==(const InventoryRejectedTransactionNotification& a,
                           const InventoryRejectedTransactionNotification& b) {
        return b.TransactionId && Required(a.TransactionId) == *b.TransactionId &&
               a.RejectionDescription == b.RejectionDescription;
    }
    std::int32_t GetHashCode() const;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryRejectedTransactionNotification FromNative(const Native& native);
};

// Tracking context of a transaction; every text optional. A field left unset crosses as 0
// (callers put InventoryConstants' unused value there themselves).
class InventoryTrackingMetadata
    : public InventoryRecordBase<InventoryTrackingMetadata, Marshaling_C_API_InventoryTrackingMetadata> {
public:
    InventoryTrackingMetadata() = default;
    // The fourteen parameters follow the order of the fields. Several neighbours share a type,
    // such as the three integers from transactionType to gameFeatureId and the four texts from
    // gameFeatureDetails to progression, so exchanging two of them compiles without complaint.
    InventoryTrackingMetadata(std::optional<std::string> details, std::optional<std::string> transactionRef,
                              std::int64_t transactionType, std::int64_t transactionSubType, std::int64_t gameFeatureId,
                              std::optional<std::string> gameFeatureDetails, std::optional<std::string> placement,
                              std::optional<std::string> gameFunnelId, std::optional<std::string> progression,
                              std::int64_t gameRoundId, std::optional<std::string> productId,
                              std::optional<std::string> productVersionId, std::optional<std::string> buildString,
                              std::int64_t gameFeatureProgress)
        : Details(std::move(details)),
          TransactionRef(std::move(transactionRef)),
          TransactionType(transactionType),
          TransactionSubType(transactionSubType),
          GameFeatureId(gameFeatureId),
          GameFeatureDetails(std::move(gameFeatureDetails)),
          Placement(std::move(placement)),
          GameFunnelId(std::move(gameFunnelId)),
          Progression(std::move(progression)),
          GameRoundId(gameRoundId),
          ProductId(std::move(productId)),
          ProductVersionId(std::move(productVersionId)),
          BuildString(std::move(buildString)),
          GameFeatureProgress(gameFeatureProgress) {}

    std::optional<std::string> Details;
    // Compared and hashed as ordinary text here; the once-only treatment of a reference happens in
    // the library, so a retry has to carry exactly the same string.
    std::optional<std::string> TransactionRef;
    std::int64_t TransactionType = 0;
    std::int64_t TransactionSubType = 0;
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

    // Compares every field and requires none of them, so it cannot raise the null-reference error.
    // A new field has to be added here as well as to the hash and both native conversions, or
    // records that differ only in that field would count as equal.
    friend bool operator==(const InventoryTrackingMetadata& a, const InventoryTrackingMetadata& b) noexcept {
        return a.Details == b.Details && a.TransactionRef == b.TransactionRef && a.TransactionType == b.TransactionType &&
               a.TransactionSubType == b.TransactionSubType && a.GameFeatureId == b.GameFeatureId &&
               a.GameFeatureDetails == b.GameFeatureDetails && a.Placement == b.Placement &&
               a.GameFunnelId == b.GameFunnelId && a.Progression == b.Progression && a.GameRoundId == b.GameRoundId &&
               a.ProductId == b.ProductId && a.ProductVersionId == b.ProductVersionId &&
               a.BuildString == b.BuildString && a.GameFeatureProgress == b.GameFeatureProgress;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // The record holds only numbers and texts, with no nested records, so the list passes have
    // nothing to do.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    static InventoryTrackingMetadata FromNative(const Native& native);
};

// The array writers by the names the module uses.
using MarshalingInventoryBalanceChangeExtension = RecordArrayExtension<InventoryBalanceChange>;
using MarshalingInventoryItemUpdatesExtension = RecordArrayExtension<InventoryItemUpdates>;

}  // namespace Vesk::RUVO::Inventory::Data
