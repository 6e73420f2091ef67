/*
 * Pins down how the inventory records cross into the C structs and back: exact buffer sizes and
 * offsets, how null and unset values are carried, and which inputs are refused. A test typically
 * builds a record, lets it write itself into a MultiLevelStructAllocator, views the resulting
 * address as the native struct and reads that back with FromNative. The native views point into
 * allocator memory, so the allocator has to stay in scope while they are used. Equality and
 * hashing are tested alongside, since some records throw there when a required field is null.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Inventory/Data/InventoryRecords.hpp"
#include "ruvo_inventory.h"

namespace {

using namespace Vesk::RUVO::Inventory::Data;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;
using Runtime::IndexOutOfRangeException;
using Runtime::NullReferenceException;

// Views the memory at an address as a native struct without copying it, so the reference is good
// only as long as that memory is. The caller must name the right type; nothing here checks it.
template <typename Native>
const Native& As(const NativeAddress address) {
    return *static_cast<const Native*>(ToPointer(address));
}

// Turns a native pointer back into an address, so that it can be compared with a base address plus
// an offset.
NativeAddress At(const void* pointer) { return reinterpret_cast<NativeAddress>(pointer); }

InventoryItemUpdate UpdateTo(const std::uint32_t balance) {
    InventoryItemUpdate update;
    update.NewBalance = InventoryBalanceUpdate(balance);
    return update;
}

// Each element takes 16 bytes: an 8-byte handle, a 4-byte value at offset 8 and 4 bytes of
// padding, so three make 48. The record used twice is written out twice, in list order.
TEST(InventoryBalanceChanges, ThreeChangesMakeOneFortyEightByteArrayHandleFirst) {
    const InventoryBalanceChange shared(-4, InventoryItemHandle(0x2000));
    const RecordList<InventoryBalanceChange> changes{InventoryBalanceChange(7, InventoryItemHandle(0x1000)), shared,
                                                     shared};
    MultiLevelStructAllocator allocator;
    const NativeAddress array = MarshalingInventoryBalanceChangeExtension::MarshalingAllocMemory(changes, allocator);
    ASSERT_EQ(allocator.BufferSize(), 48);
    const auto* native = static_cast<const Marshaling_C_API_InventoryBalanceChange*>(ToPointer(array));
    const NativeAddress handles[] = {0x1000, 0x2000, 0x2000};
    const std::int32_t values[] = {7, -4, -4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(native[i].itemHandle.handle), handles[i]) << i;
        // Reads the value by raw offset instead of by field name, which fixes the layout itself:
        // for i = 2 it lies at 16 * 2 + 8 = 40.
        EXPECT_EQ(As<std::int32_t>(array + 16 * i + 8), values[i]) << i;
    }
}

TEST(InventoryBalanceChanges, ANullElementOrAMissingHandleIsRefusedBeforeAnythingIsAllocated) {
    MultiLevelStructAllocator allocator;
    // The valid first element shows that the whole list is checked before memory is taken, not
    // element by element during the write.
    const RecordList<InventoryBalanceChange> withNull{InventoryBalanceChange(1, InventoryItemHandle(1)), std::nullopt};
    EXPECT_THROW(MarshalingInventoryBalanceChangeExtension::MarshalingAllocMemory(withNull, allocator),
                 NullReferenceException);
    const RecordList<InventoryBalanceChange> withoutHandle{InventoryBalanceChange(1, std::nullopt)};
    EXPECT_THROW(MarshalingInventoryBalanceChangeExtension::MarshalingAllocMemory(withoutHandle, allocator),
                 NullReferenceException);
    // Address zero means that the allocator has handed out nothing, even after two refused writes.
    EXPECT_EQ(allocator.Address(), 0);
}

TEST(InventoryTrackingMetadataLayout, UnsetFieldsCrossAsNullAndZeroAndTheUnusedValueAsMinusOne) {
    InventoryTrackingMetadata onlyDetails;
    // With a single field set, the other strings must arrive as null pointers, not as empty
    // strings, and the numbers as 0.
    onlyDetails.Details = "shop";
    MultiLevelStructAllocator first;
    const auto& plain = As<Marshaling_C_API_InventoryTrackingMetadata>(onlyDetails.MarshalingAllocMemory(first));
    EXPECT_STREQ(plain.details, "shop");
    for (const char* text : {plain.transactionRef, plain.gameFeatureDetails, plain.placement, plain.gameFunnelId,
                             plain.progression, plain.productId, plain.productVersionId, plain.buildString}) {
        EXPECT_EQ(text, nullptr);
    }
    for (const std::int64_t number : {plain.transactionType, plain.transactionSubType, plain.gameFeatureId,
                                      plain.gameRoundId, plain.gameFeatureProgress}) {
        EXPECT_EQ(number, 0);
    }

    // The unused marker is an ordinary value of -1 and must stay distinct from an unset number,
    // which crosses as 0.
    constexpr auto kUnused = InventoryConstants::RUVO_INVENTORY_INT64_TRACKING_FIELD_UNUSED;
    const InventoryTrackingMetadata unused(std::nullopt, "ref", kUnused, kUnused, kUnused, std::nullopt, "p", std::nullopt,
                                           std::nullopt, kUnused, "prod", std::nullopt, "b1", kUnused);
    MultiLevelStructAllocator second;
    const auto& native = As<Marshaling_C_API_InventoryTrackingMetadata>(unused.MarshalingAllocMemory(second));
    EXPECT_EQ(native.transactionType, -1);
    EXPECT_EQ(native.gameFeatureId, -1);
    EXPECT_EQ(native.gameRoundId, -1);
    EXPECT_EQ(native.gameFeatureProgress, -1);
    // Strings given as nullopt must come back as nullopt for the records to be equal.
    EXPECT_EQ(InventoryTrackingMetadata::FromNative(native), unused);
}

TEST(InventoryItemUpdateRecords, AnUpdateWithoutBalanceCrossesNullEqualsAnyOtherAndHashesToTwo) {
    const InventoryItemUpdate empty;
    MultiLevelStructAllocator allocator;
    const auto& native = As<Marshaling_C_API_InventoryItemUpdate>(empty.MarshalingAllocMemory(allocator));
    EXPECT_EQ(native.newBalance, nullptr);
    // Just the one 8-byte pointer; no room is reserved for a missing balance.
    EXPECT_EQ(allocator.BufferSize(), 8);
    EXPECT_FALSE(InventoryItemUpdate::FromNative(native).NewBalance.has_value());
    EXPECT_EQ(InventoryItemUpdate::FromNative(native), InventoryItemUpdate());
    EXPECT_EQ(empty.GetHashCode(), 2);

    const InventoryItemUpdate withBalance = UpdateTo(9);
    MultiLevelStructAllocator second;
    const NativeAddress address = withBalance.MarshalingAllocMemory(second);
    // The 8-byte pointer plus the 4-byte balance, which sits directly behind it in the same
    // buffer; hence the address + 8 below.
    EXPECT_EQ(second.BufferSize(), 12);
    EXPECT_EQ(At(As<Marshaling_C_API_InventoryItemUpdate>(address).newBalance), address + 8);
    EXPECT_EQ(InventoryItemUpdate::FromNative(As<Marshaling_C_API_InventoryItemUpdate>(address)), withBalance);
}

TEST(InventoryItemUpdatesRecords, ANullElementIsSkippedInTheWriteAndRefusedByHashAndEquals) {
    InventoryItemUpdates updates(InventoryItemHandle(0x40));
    // A record made from a handle alone already holds an empty list, so it can be appended to at
    // once.
    updates.ItemUpdates->push_back(UpdateTo(1));
    updates.ItemUpdates->push_back(std::nullopt);
    updates.ItemUpdates->push_back(UpdateTo(3));
    MultiLevelStructAllocator allocator;
    const NativeAddress address = updates.MarshalingAllocMemory(allocator);
    const auto& native = As<Marshaling_C_API_InventoryItemUpdates>(address);
    // The count covers what was written, not the length of the list: three entries with one null
    // give 2, and the update to 3 moves up to index 1.
    ASSERT_EQ(native.itemUpdatesCount, 2);
    EXPECT_EQ(At(native.itemUpdates), address + 24);
    EXPECT_EQ(native.itemUpdates[0].newBalance->newBalance, 1u);
    EXPECT_EQ(native.itemUpdates[1].newBalance->newBalance, 3u);
    // The parts are the 24-byte header, two 8-byte pointers and two 4-byte balances, 48 in all;
    // the null entry takes no space.
    EXPECT_EQ(allocator.BufferSize(), 24 + 16 + 4 + 4);
    EXPECT_THROW((void)updates.GetHashCode(), NullReferenceException);

    // Same handle, same length and an equal first entry, so the comparison gets as far as the null
    // entry on the left.
    InventoryItemUpdates other(InventoryItemHandle(0x40));
    other.ItemUpdates->push_back(UpdateTo(1));
    other.ItemUpdates->push_back(UpdateTo(2));
    other.ItemUpdates->push_back(UpdateTo(3));
    EXPECT_THROW((void)(updates == other), NullReferenceException);

    InventoryItemUpdates read = InventoryItemUpdates::FromNative(native);
    // The skipped null does not come back, so this record cannot be checked by comparing it with
    // the original.
    EXPECT_EQ(read.ItemUpdates->size(), 2u);
    EXPECT_EQ(*read.ItemHandle, InventoryItemHandle(0x40));
}

TEST(InventoryItemUpdatesRecords, CountZeroReadsAnEmptyListAndMinusOneIsOutOfRange) {
    // Zero-initialised: a null array pointer with count 0, which must read as a list that is
    // present but empty.
    Marshaling_C_API_InventoryItemUpdates native{};
    const InventoryItemUpdates empty = InventoryItemUpdates::FromNative(native);
    ASSERT_TRUE(empty.ItemUpdates.has_value());
    EXPECT_TRUE(empty.ItemUpdates->empty());
    EXPECT_EQ(empty.ItemHandle->Handle, 0);  // a zero handle is still a handle record

    native.itemUpdatesCount = -1;
    try {
        (void)InventoryItemUpdates::FromNative(native);
        // Makes the test fail if the negative count is accepted; without it, no exception would
        // count as a pass.
        FAIL() << "no error";
    } catch (const IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array itemUpdates length is out of range. Length: -1, max length: 2147483647");
    }
}

// Equality on a required field is not symmetric: the left operand must have it, while a null on
// the right merely compares as unequal. Swapping the operands can therefore turn a false into an
// exception.
TEST(InventoryRequiredFields, NullOnTheLeftThrowsNullOnTheRightIsUnequal) {
    const InventoryCommitTransactionResult withId(InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL,
                                                  "t1");
    const InventoryCommitTransactionResult withoutId;
    EXPECT_FALSE(withId == withoutId);
    EXPECT_THROW((void)(withoutId == withId), NullReferenceException);
    EXPECT_THROW((void)withoutId.GetHashCode(), NullReferenceException);

    const InventorySingleItemHandleResult noHandle;
    MultiLevelStructAllocator allocator;
    // A required handle is checked before allocation here as well, so the allocator stays
    // untouched.
    EXPECT_THROW((void)noHandle.MarshalingAllocMemory(allocator), NullReferenceException);
    EXPECT_EQ(allocator.Address(), 0);
}

TEST(InventoryRejectedTransactions, NullAndEmptyDescriptionsDifferTwoNullsAreEqual) {
    const InventoryRejectedTransactionNotification nullDescription("t", std::nullopt);
    const InventoryRejectedTransactionNotification emptyDescription("t", std::string());
    EXPECT_FALSE(nullDescription == emptyDescription);
    EXPECT_TRUE(nullDescription == InventoryRejectedTransactionNotification("t", std::nullopt));
    // Reading from a null address gives no record at all, rather than one with empty fields.
    EXPECT_FALSE(InventoryRejectedTransactionNotification::MarshalingReader::GetInstance(NativeAddress{0}).has_value());
}

TEST(InventoryRecordRoundTrips, EveryRecordReadsBackEqual) {
    // Writes a record, reads it back and compares. The allocator lives until the comparison is
    // done because the native struct may point into its buffer, and decay_t strips the const
    // reference so that the record's own reader can be named.
    const auto roundTrip = [](const auto& record) {
        MultiLevelStructAllocator allocator;
        using Record = std::decay_t<decltype(record)>;
        const auto native = record.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
        return Record::MarshalingReader::GetInstanceFromNative(native) == record;
    };
    EXPECT_TRUE(roundTrip(InventoryItemHandle(0x1234)));
    EXPECT_TRUE(roundTrip(InventoryItemTypeIdSingle(-77)));
    EXPECT_TRUE(roundTrip(InventorySingleItemHandleResult(
        InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_ID_NOT_FOUND, InventoryItemHandle(5))));
    // The balance lies above 2147483647, the signed 32-bit maximum, so the upper part of the
    // unsigned range is covered too.
    EXPECT_TRUE(roundTrip(InventoryBalanceResult(InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL,
                                                 4000000000u)));
    EXPECT_TRUE(roundTrip(InventoryBalanceChange(-3, InventoryItemHandle(8))));
    EXPECT_TRUE(roundTrip(InventoryBalanceUpdate(12)));
    EXPECT_TRUE(roundTrip(UpdateTo(6)));
    InventoryItemUpdates updates(InventoryItemHandle(9));
    updates.ItemUpdates->push_back(UpdateTo(1));
    // An update without a balance is a real entry, unlike a null one, so it is written and has to
    // come back in its place.
    updates.ItemUpdates->push_back(InventoryItemUpdate());
    EXPECT_TRUE(roundTrip(updates));
    EXPECT_TRUE(roundTrip(InventoryCommitTransactionResult(
        InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED, "tx-1")));
    EXPECT_TRUE(roundTrip(InventoryRejectedTransactionNotification("tx-2", "over limit")));
    // All strings and numbers differ from one another, so a field mixed up on only the writing or
    // only the reading side would break the equality.
    EXPECT_TRUE(roundTrip(InventoryTrackingMetadata("d", "r", 1, 2, 3, "fd", "pl", "fun", "pro", 4, "pid", "pv", "bs", 5)));
}

}  // namespace
