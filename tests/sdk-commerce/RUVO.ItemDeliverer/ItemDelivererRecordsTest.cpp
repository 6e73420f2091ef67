/*
 * Checks that the item deliverer's C++ records and their C structs carry the same data. SampleOf
 * supplies filled values, which the typed suites write through a MultiLevelStructAllocator, read
 * back and compare by equality and hash. Offset tables pin the C layouts, and the writer tests
 * then read the produced bytes at those offsets. The remaining tests fix the treatment of absent
 * texts, null lists, null elements and out-of-range numbers. Native structs point into memory held
 * by their allocator, so the allocator has to outlive each look through such a pointer.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <ruvo_item_deliverer.h>

#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererRecords.hpp"

namespace {

using namespace Vesk::RUVO::ItemDeliverer::Data;
using Runtime::IndexOutOfRangeException;
using Runtime::NullReferenceException;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress;
using Vesk::RUVO::ModuleApiBase::Marshaling::RecordHash;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;

// Used as a sample value because a 64-bit field cut to 32 bits anywhere on the way would no longer
// compare equal.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Copies the bytes at an offset from the address, without going through the C struct. A test can
// so check the layout independently of the struct's own definition; T must be trivially copyable.
template <typename T>
T Raw(const NativeAddress address, const std::size_t offset) {
    // Copying with memcpy avoids the alignment and aliasing rules that a cast pointer would have
    // to meet.
    T value;
    std::memcpy(&value, static_cast<const char*>(ToPointer(address)) + offset, sizeof value);
    return value;
}

// Gives a view, not a copy, so it holds only as long as the allocator behind the address.
template <typename Native>
const Native& As(const NativeAddress address) {
    return *static_cast<const Native*>(ToPointer(address));
}

// Turns a pointer found in a native struct back into an address, so that it can be compared with
// offsets from the start of the buffer.
NativeAddress At(const void* pointer) { return reinterpret_cast<NativeAddress>(pointer); }

// Appends the variant, so variant 1 and variant 2 of a record differ in their texts as well as in
// their numbers.
std::string Text(const char* prefix, const int variant) { return std::string(prefix) + std::to_string(variant); }

// ---- One sample per record, distinct per variant, with no field left at its default ----

template <typename T>
struct SampleOf;

template <>
struct SampleOf<ItemDelivererItem> {
    // Variant 1 gives id 101, amount -7, level 3 and duration 3600. The variant must not be 0,
    // which would turn amount, level and duration into zeros. The non-ASCII letter checks that
    // texts cross byte for byte.
    static ItemDelivererItem Make(const int v) { return {100 + v, -7 * v, Text("payload ü ", v), 3 * v, 3600LL * v}; }
};
template <>
struct SampleOf<ItemDelivererItemPackage> {
    // Two items for any variant, a number the layout tests build on. The second has no payload, so
    // a null text is also written inside an array element.
    static ItemDelivererItemPackage Make(const int v) {
        ItemDelivererItemPackage package;
        package.Items->push_back(SampleOf<ItemDelivererItem>::Make(v));
        package.Items->push_back(ItemDelivererItem(kInt64Max, 1, std::nullopt, -1, 0));
        return package;
    }
};
template <>
struct SampleOf<ItemDelivererItemBalance> {
    // Variant 2 gives a balance of -10, which the response writer test looks for in its second
    // entry.
    static ItemDelivererItemBalance Make(const int v) { return {200 + v, -5LL * v}; }
};
template <>
struct SampleOf<ItemDelivererItemIdPackage> {
    // Holds three plain numbers, where the samples of the other list records hold two elements;
    // the list tests allow for that difference.
    static ItemDelivererItemIdPackage Make(const int v) {
        ItemDelivererItemIdPackage package;
        *package.ItemIds = {v, -1, kInt64Max};
        return package;
    }
};
template <>
struct SampleOf<ItemDelivererIsClientReceiverItem> {
    // Odd variants are true and even ones false, so a response built from v and v + 1 contains
    // both values.
    static ItemDelivererIsClientReceiverItem Make(const int v) { return {300 + v, v % 2 == 1}; }
};
template <>
struct SampleOf<ItemDelivererIsClientReceiverPackageResponse> {
    static ItemDelivererIsClientReceiverPackageResponse Make(const int v) {
        ItemDelivererIsClientReceiverPackageResponse response;
        response.Items->push_back(SampleOf<ItemDelivererIsClientReceiverItem>::Make(v));
        response.Items->push_back(SampleOf<ItemDelivererIsClientReceiverItem>::Make(v + 1));
        return response;
    }
};
template <>
struct SampleOf<ItemDelivererDisplayValue> {
    static ItemDelivererDisplayValue Make(const int v) { return {Text("key-", v), Text("välue ✓ ", v)}; }
};
template <>
struct SampleOf<ItemDelivererDisplayValuePackage> {
    // The second value has no key, so a null pointer is written next to a present text.
    static ItemDelivererDisplayValuePackage Make(const int v) {
        ItemDelivererDisplayValuePackage package;
        package.Values->push_back(SampleOf<ItemDelivererDisplayValue>::Make(v));
        package.Values->push_back(ItemDelivererDisplayValue(std::nullopt, Text("keyless ", v)));
        return package;
    }
};
template <>
struct SampleOf<ItemDelivererDeliverResult> {
    static ItemDelivererDeliverResult Make(const int v) {
        // Variants 1, 2 and 3 give the error values 2, 3 and 1, so zero is never produced and a
        // dropped field would show.
        return {Text("delivery-", v), static_cast<ItemDelivererDeliverError>(v % 3 + 1)};
    }
};
template <>
struct SampleOf<ItemDelivererDeliveryInfo> {
    // The count is 2v + 1, so variant 1 gives 3 and the result is odd and never zero.
    static ItemDelivererDeliveryInfo Make(const int v) { return {Text("deliverer-", v), 2 * v + 1}; }
};
template <>
struct SampleOf<ItemDelivererDeliveryInfoList> {
    static ItemDelivererDeliveryInfoList Make(const int v) {
        ItemDelivererDeliveryInfoList list;
        list.DeliveryInfo->push_back(SampleOf<ItemDelivererDeliveryInfo>::Make(v));
        list.DeliveryInfo->push_back(SampleOf<ItemDelivererDeliveryInfo>::Make(v + 1));
        return list;
    }
};
template <>
struct SampleOf<ItemDelivererIdTypeStruct> {
    static ItemDelivererIdTypeStruct Make(const int v) { return ItemDelivererIdTypeStruct(Text("notification-", v)); }
};
template <>
struct SampleOf<ItemDelivererIdTypePackage> {
    static ItemDelivererIdTypePackage Make(const int v) {
        ItemDelivererIdTypePackage package;
        package.Ids->push_back(SampleOf<ItemDelivererIdTypeStruct>::Make(v));
        package.Ids->push_back(SampleOf<ItemDelivererIdTypeStruct>::Make(v + 1));
        return package;
    }
};
template <>
struct SampleOf<ItemDelivererMetadata> {
    // The values differ from field to field, so two swapped fields of the same type would be
    // noticed. Progression is the one text left absent, to take the null path. Variant 1 yields 2,
    // 3, 6, 11, -15 and the maximum less 1 for the numbers.
    static ItemDelivererMetadata Make(const int v) {
        return {1LL + v,         2LL + v,         Text("details ", v), Text("ref ", v), 5LL + v,
                Text("fd ", v),  Text("pl ", v),  Text("funnel ", v),  std::nullopt,    10LL + v,
                Text("pid ", v), Text("pv ", v),  Text("build ", v),   -14LL - v,       kInt64Max - v};
    }
};
template <>
struct SampleOf<ItemDelivererNotification> {
    // The server package gets a single item from variant v + 50, so for variant 1 its id is 151
    // while the client's first is 101. The two packages differ in length and content, and
    // exchanging them would be caught.
    static ItemDelivererNotification Make(const int v) {
        ItemDelivererItemPackage server;
        server.Items->push_back(SampleOf<ItemDelivererItem>::Make(v + 50));
        return {10LL + v,
                20LL + v,
                Text("deliverer-", v),
                ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_ACCEPTED,
                ItemDelivererServerDeliveryStatus::RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING,
                SampleOf<ItemDelivererItemPackage>::Make(v),
                server,
                SampleOf<ItemDelivererMetadata>::Make(v),
                SampleOf<ItemDelivererDisplayValuePackage>::Make(v)};
    }
};
template <>
struct SampleOf<ItemDelivererNotificationList> {
    static ItemDelivererNotificationList Make(const int v) {
        ItemDelivererNotificationList list;
        list.Notifications->push_back(SampleOf<ItemDelivererNotification>::Make(v));
        list.Notifications->push_back(SampleOf<ItemDelivererNotification>::Make(v + 1));
        return list;
    }
};
template <>
struct SampleOf<ItemDelivererRejectedItems> {
    // The status is 40 + v, which keeps it apart from the numbers inside the embedded item.
    static ItemDelivererRejectedItems Make(const int v) { return {40LL + v, SampleOf<ItemDelivererItem>::Make(v)}; }
};
template <>
struct SampleOf<ItemDelivererReceiverResponse> {
    // Two balances and one rejected item: unequal counts show if the two lists or their counts
    // were exchanged.
    static ItemDelivererReceiverResponse Make(const int v) {
        ItemDelivererReceiverResponse response(ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_REJECT_DELIVERY);
        response.ItemBalance->push_back(SampleOf<ItemDelivererItemBalance>::Make(v));
        response.ItemBalance->push_back(SampleOf<ItemDelivererItemBalance>::Make(v + 1));
        response.RejectedItems->push_back(SampleOf<ItemDelivererRejectedItems>::Make(v));
        return response;
    }
};

// Shorthand for the specialised builders; variant 1 is the one whose values the writer tests spell
// out.
template <typename T>
T Sample(const int variant = 1) {
    return SampleOf<T>::Make(variant);
}

// ---- Every record: write -> read -> equal, through each writer and reader form ----

template <typename Record>
class ItemDelivererRecordRoundTrip : public ::testing::Test {};

using AllRecords =
    ::testing::Types<ItemDelivererItem, ItemDelivererItemPackage, ItemDelivererItemBalance, ItemDelivererItemIdPackage,
                     ItemDelivererIsClientReceiverItem, ItemDelivererIsClientReceiverPackageResponse,
                     ItemDelivererDisplayValue, ItemDelivererDisplayValuePackage, ItemDelivererDeliverResult,
                     ItemDelivererDeliveryInfo, ItemDelivererDeliveryInfoList, ItemDelivererIdTypeStruct,
                     ItemDelivererIdTypePackage, ItemDelivererMetadata, ItemDelivererNotification,
                     ItemDelivererNotificationList, ItemDelivererRejectedItems, ItemDelivererReceiverResponse>;
// The suite runs its tests once for each listed type, so a record added to the list also needs its
// own SampleOf.
TYPED_TEST_SUITE(ItemDelivererRecordRoundTrip, AllRecords);

// Covers both ways of writing, as a struct returned by value and as an address in the allocator,
// with the matching readers. The hash is compared too, since equal records must hash alike.
TYPED_TEST(ItemDelivererRecordRoundTrip, WrittenRecordReadsBackEqualWithTheSameHash) {
    const TypeParam record = Sample<TypeParam>(1);
    // If the two samples compared equal, the equality checks below would prove nothing, so the
    // test stops here.
    ASSERT_FALSE(record == Sample<TypeParam>(2));  // the samples tell records apart

    MultiLevelStructAllocator allocator;
    const auto native = record.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    const TypeParam fromStruct = TypeParam::MarshalingReader::GetInstanceFromNative(native);
    EXPECT_TRUE(fromStruct == record);
    EXPECT_EQ(fromStruct.GetHashCode(), record.GetHashCode());

    // A separate allocator keeps the address form independent of what the struct form has already
    // written.
    MultiLevelStructAllocator second;
    const std::optional<TypeParam> fromAddress =
        TypeParam::MarshalingReader::GetInstance(record.MarshalingAllocMemory(second));
    ASSERT_TRUE(fromAddress.has_value());
    EXPECT_TRUE(*fromAddress == record);
    // Address zero stands for no record at all, and reading it gives an empty optional rather than
    // an error.
    EXPECT_FALSE(TypeParam::MarshalingReader::GetInstance(NativeAddress{0}).has_value());
}

// Three different records, so a wrong stride or a swapped order would show in the element
// comparison.
TYPED_TEST(ItemDelivererRecordRoundTrip, ArrayFormReadsBackElementByElement) {
    const std::vector<TypeParam> records{Sample<TypeParam>(1), Sample<TypeParam>(2), Sample<TypeParam>(3)};
    MultiLevelStructAllocator allocator;
    using Extension = RecordArrayExtension<TypeParam>;
    const NativeAddress array = Extension::MarshalingAllocMemory(records, allocator);
    const std::vector<TypeParam> read = TypeParam::MarshalingReader::GetArray(array, 3);
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i] == records[i]) << i;
    }
    // Here a zero or negative length simply gives an empty vector. The count inside a list record
    // is treated more strictly: a negative one raises a range error.
    EXPECT_TRUE(TypeParam::MarshalingReader::GetArray(array, 0).empty());
    EXPECT_TRUE(TypeParam::MarshalingReader::GetArray(array, -1).empty());
}

// ---- C layouts, field by field, against the tables ----

struct FieldLayout {
    // Doubles as the generated test's name, so it may hold only letters, digits and underscores
    // and must be unique within one instantiation.
    const char* name;
    // What the compiler computes for the struct; in a size entry this holds the struct's total
    // size instead.
    std::size_t offset;
    std::size_t expected;
};

// Checks one number per test, so a layout change names the exact field that moved. The tables
// below are separate instantiations of this one suite.
class ItemDelivererCLayout : public ::testing::TestWithParam<FieldLayout> {};

TEST_P(ItemDelivererCLayout, FieldSitsAtItsOffset) { EXPECT_EQ(GetParam().offset, GetParam().expected) << GetParam().name; }

// The preprocessor turns both arguments into text, so field amount of ItemDelivererItem expected
// at 8 becomes an entry named ItemDelivererItem_amount.
#define FIELD(Struct, field, at) FieldLayout{#Struct "_" #field, offsetof(Marshaling_C_API_##Struct, field), at}
// Reuses the offset slot for sizeof, so sizes go through the same comparison. They matter because
// arrays of these structs advance by them.
#define SIZE(Struct, bytes) FieldLayout{#Struct "_size", sizeof(Marshaling_C_API_##Struct), bytes}

// The two packages are embedded as 16 bytes each, at 24 and 40, ahead of the two 4-byte statuses
// at 56 and 60. The metadata then takes 120 bytes from 64 to 184, and the display values end the
// struct at 200.
INSTANTIATE_TEST_SUITE_P(
    Notification, ItemDelivererCLayout,
    ::testing::Values(FIELD(ItemDelivererNotification, transactionType, 0), FIELD(ItemDelivererNotification, externalId, 8),
                      FIELD(ItemDelivererNotification, delivererId, 16),
                      FIELD(ItemDelivererNotification, clientDelivery, 24),
                      FIELD(ItemDelivererNotification, serverDelivery, 40),
                      FIELD(ItemDelivererNotification, clientStatus, 56),
                      FIELD(ItemDelivererNotification, serverStatus, 60), FIELD(ItemDelivererNotification, metadata, 64),
                      FIELD(ItemDelivererNotification, displayValues, 184), SIZE(ItemDelivererNotification, 200),
                      FIELD(ItemDelivererNotificationList, notifications, 0),
                      FIELD(ItemDelivererNotificationList, notificationsCount, 8),
                      SIZE(ItemDelivererNotificationList, 16)),
    [](const ::testing::TestParamInfo<FieldLayout>& info) { return std::string(info.param.name); });

// Fifteen fields of eight bytes each, numbers and text pointers alike, give offsets from 0 to 112
// in steps of 8 and a size of 120.
INSTANTIATE_TEST_SUITE_P(
    Metadata, ItemDelivererCLayout,
    ::testing::Values(
        FIELD(ItemDelivererMetadata, transactionType, 0), FIELD(ItemDelivererMetadata, transactionSubType, 8),
        FIELD(ItemDelivererMetadata, details, 16), FIELD(ItemDelivererMetadata, transactionRef, 24),
        FIELD(ItemDelivererMetadata, gameFeatureId, 32), FIELD(ItemDelivererMetadata, gameFeatureDetails, 40),
        FIELD(ItemDelivererMetadata, placement, 48), FIELD(ItemDelivererMetadata, gameFunnelId, 56),
        FIELD(ItemDelivererMetadata, progression, 64), FIELD(ItemDelivererMetadata, gameRoundId, 72),
        FIELD(ItemDelivererMetadata, productId, 80), FIELD(ItemDelivererMetadata, productVersionId, 88),
        FIELD(ItemDelivererMetadata, buildString, 96), FIELD(ItemDelivererMetadata, gameFeatureProgress, 104),
        FIELD(ItemDelivererMetadata, senderCoreUserId, 112), SIZE(ItemDelivererMetadata, 120)),
    [](const ::testing::TestParamInfo<FieldLayout>& info) { return std::string(info.param.name); });

// The status and both counts are followed by padding up to the next multiple of 8, as pointers
// need that alignment. A rejected item embeds the 40-byte item first, which puts its status at 40.
INSTANTIATE_TEST_SUITE_P(
    Response, ItemDelivererCLayout,
    ::testing::Values(FIELD(ItemDelivererReceiverResponse, status, 0),
                      FIELD(ItemDelivererReceiverResponse, itemBalance, 8),
                      FIELD(ItemDelivererReceiverResponse, itemBalanceCount, 16),
                      FIELD(ItemDelivererReceiverResponse, rejectedItems, 24),
                      FIELD(ItemDelivererReceiverResponse, rejectedItemsCount, 32), SIZE(ItemDelivererReceiverResponse, 40),
                      FIELD(ItemDelivererRejectedItems, item, 0), FIELD(ItemDelivererRejectedItems, rejectionStatus, 40),
                      SIZE(ItemDelivererRejectedItems, 48)),
    [](const ::testing::TestParamInfo<FieldLayout>& info) { return std::string(info.param.name); });

// In the package structs a pointer at 0 is followed by a count at 8, padded to 16 bytes. The same
// padding brings the client flag's struct to 16, so array elements stay aligned.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemDelivererCLayout,
    ::testing::Values(
        FIELD(ItemDelivererItem, itemId, 0), FIELD(ItemDelivererItem, amount, 8), FIELD(ItemDelivererItem, payload, 16),
        FIELD(ItemDelivererItem, itemLevel, 24), FIELD(ItemDelivererItem, durationSeconds, 32), SIZE(ItemDelivererItem, 40),
        FIELD(ItemDelivererItemPackage, items, 0), FIELD(ItemDelivererItemPackage, itemsCount, 8),
        SIZE(ItemDelivererItemPackage, 16), FIELD(ItemDelivererItemBalance, itemId, 0),
        FIELD(ItemDelivererItemBalance, balance, 8), SIZE(ItemDelivererItemBalance, 16),
        FIELD(ItemDelivererItemIdPackage, itemIds, 0), FIELD(ItemDelivererItemIdPackage, itemIdsCount, 8),
        SIZE(ItemDelivererItemIdPackage, 16), FIELD(ItemDelivererIsClientReceiverItem, itemId, 0),
        FIELD(ItemDelivererIsClientReceiverItem, isClient, 8), SIZE(ItemDelivererIsClientReceiverItem, 16),
        FIELD(ItemDelivererIsClientReceiverPackageResponse, items, 0),
        FIELD(ItemDelivererIsClientReceiverPackageResponse, itemsCount, 8),
        SIZE(ItemDelivererIsClientReceiverPackageResponse, 16), FIELD(ItemDelivererDisplayValue, key, 0),
        FIELD(ItemDelivererDisplayValue, value, 8), SIZE(ItemDelivererDisplayValue, 16),
        FIELD(ItemDelivererDisplayValuePackage, values, 0), FIELD(ItemDelivererDisplayValuePackage, valuesCount, 8),
        SIZE(ItemDelivererDisplayValuePackage, 16), FIELD(ItemDelivererDeliverResult, delivererId, 0),
        FIELD(ItemDelivererDeliverResult, error, 8), SIZE(ItemDelivererDeliverResult, 16),
        FIELD(ItemDelivererDeliveryInfo, delivererId, 0), FIELD(ItemDelivererDeliveryInfo, notifyCount, 8),
        SIZE(ItemDelivererDeliveryInfo, 16), FIELD(ItemDelivererDeliveryInfoList, deliveryInfo, 0),
        FIELD(ItemDelivererDeliveryInfoList, deliveryInfoCount, 8), SIZE(ItemDelivererDeliveryInfoList, 16),
        FIELD(ItemDelivererIdTypeStruct, id, 0), SIZE(ItemDelivererIdTypeStruct, 8),
        FIELD(ItemDelivererIdTypePackage, ids, 0), FIELD(ItemDelivererIdTypePackage, idsCount, 8),
        SIZE(ItemDelivererIdTypePackage, 16)),
    [](const ::testing::TestParamInfo<FieldLayout>& info) { return std::string(info.param.name); });

#undef FIELD
#undef SIZE

// ---- What the writers put at those offsets, read as raw bytes ----

TEST(ItemDelivererNotificationWriter, EmbedsPackagesBeforeStatusesAndMetadataAndValuesAtTheirOffsets) {
    // Variant 1 throughout: its transaction type is 11, its external id 21, and its first client
    // item has id 101.
    const ItemDelivererNotification notification = Sample<ItemDelivererNotification>();
    MultiLevelStructAllocator allocator;
    const NativeAddress at = notification.MarshalingAllocMemory(allocator);
    // Own section, then the client items (2), server items (1) and display values (2).
    const NativeAddress client = at + 200;
    // Two client items of 40 bytes put the server item at 200 + 80 = 280, and its own 40 bytes put
    // the display values at 320.
    const NativeAddress server = client + 2 * 40;
    const NativeAddress values = server + 40;
    // The sum is 200 + 80 + 40 + 32 = 352. The texts are not part of this size; the buffer holds
    // only pointers to them.
    EXPECT_EQ(allocator.BufferSize(), 200 + 2 * 40 + 40 + 2 * 16);

    EXPECT_EQ(Raw<std::int64_t>(at, 0), 11);
    EXPECT_EQ(Raw<std::int64_t>(at, 8), 21);
    EXPECT_STREQ(Raw<const char*>(at, 16), "deliverer-1");
    EXPECT_EQ(Raw<NativeAddress>(at, 24), client);
    EXPECT_EQ(Raw<std::int32_t>(at, 32), 2);
    EXPECT_EQ(Raw<NativeAddress>(at, 40), server);
    EXPECT_EQ(Raw<std::int32_t>(at, 48), 1);
    EXPECT_EQ(Raw<std::int32_t>(at, 56), 1);  // client ACCEPTED
    EXPECT_EQ(Raw<std::int32_t>(at, 60), 1);  // server PENDING
    EXPECT_EQ(Raw<std::int64_t>(at, 64), 2);  // metadata.transactionType
    // The metadata is embedded, not pointed to, so its own offsets are added to 64: details lie at
    // 80 and the sender id at 176.
    EXPECT_STREQ(Raw<const char*>(at, 64 + 16), "details 1");
    EXPECT_EQ(Raw<std::int64_t>(at, 64 + 112), kInt64Max - 1);
    EXPECT_EQ(Raw<NativeAddress>(at, 184), values);
    EXPECT_EQ(Raw<std::int32_t>(at, 192), 2);

    EXPECT_EQ(Raw<std::int64_t>(client, 0), 101);
    // One item further on is the second client item, whose id is the 64-bit maximum.
    EXPECT_EQ(Raw<std::int64_t>(client, 40), kInt64Max);
    EXPECT_EQ(Raw<std::int64_t>(server, 0), 151);
    EXPECT_STREQ(Raw<const char*>(values, 0), "key-1");
    // The second display value starts 16 bytes in. Its key was absent and is a null pointer, while
    // its value follows at 24.
    EXPECT_EQ(Raw<const char*>(values, 16), nullptr);
    EXPECT_STREQ(Raw<const char*>(values, 24), "keyless 1");
}

// Shows the order used for nested lists: the list's own 16 bytes, then both notifications side by
// side, then the lists of the first, then those of the second. Placing a notification's lists
// directly behind it would break the C array of notifications.
TEST(ItemDelivererNotificationWriter, TwoNotificationsLieBackToBackThenEachOnesListsInTurn) {
    const ItemDelivererNotificationList list = Sample<ItemDelivererNotificationList>();
    MultiLevelStructAllocator allocator;
    const NativeAddress at = list.MarshalingAllocMemory(allocator);
    // Each notification's lists: 2 client items, 1 server item, 2 display values = 152 bytes.
    constexpr std::int32_t kLists = 2 * 40 + 40 + 2 * 16;
    // 16 + 400 + 2 × 152 = 720 bytes.
    EXPECT_EQ(allocator.BufferSize(), 16 + 2 * 200 + 2 * kLists);
    const auto& native = As<Marshaling_C_API_ItemDelivererNotificationList>(at);
    EXPECT_EQ(At(native.notifications), at + 16);
    EXPECT_EQ(native.notificationsCount, 2);
    // The first group of lists starts at 416 and the second at 568, 152 bytes later.
    const NativeAddress firstLists = at + 16 + 400;
    const NativeAddress secondLists = firstLists + kLists;
    const Marshaling_C_API_ItemDelivererNotification* n = native.notifications;
    EXPECT_EQ(At(n[0].clientDelivery.items), firstLists);
    // Within a group the server item follows two client items, 80 bytes in, and the display values
    // follow the server item, 120 bytes in.
    EXPECT_EQ(At(n[0].serverDelivery.items), firstLists + 80);
    EXPECT_EQ(At(n[0].displayValues.values), firstLists + 120);
    EXPECT_EQ(At(n[1].clientDelivery.items), secondLists);
    EXPECT_EQ(At(n[1].serverDelivery.items), secondLists + 80);
    EXPECT_EQ(At(n[1].displayValues.values), secondLists + 120);
    // The second notification is variant 2, so its text shows that the array step of 200 bytes
    // lands on the right struct.
    EXPECT_STREQ(n[1].delivererId, "deliverer-2");
}

TEST(ItemDelivererMetadataWriter, EveryFieldAtItsOffsetAndAbsentTextsAsNull) {
    const ItemDelivererMetadata metadata = Sample<ItemDelivererMetadata>();
    MultiLevelStructAllocator allocator;
    const NativeAddress at = metadata.MarshalingAllocMemory(allocator);
    // Eight texts are present, yet the size is just the struct's 120 bytes, so the text bytes are
    // held apart from this buffer.
    EXPECT_EQ(allocator.BufferSize(), 120);
    // The numeric fields of variant 1, listed by offset. At 104, for example, -14 - 1 gives -15,
    // which also checks that the sign survives.
    const std::pair<std::size_t, std::int64_t> numbers[] = {{0, 2},  {8, 3},   {32, 6},
                                                            {72, 11}, {104, -15}, {112, kInt64Max - 1}};
    for (const auto& [offset, value] : numbers) {
        EXPECT_EQ(Raw<std::int64_t>(at, offset), value) << offset;
    }
    const std::pair<std::size_t, const char*> texts[] = {{16, "details 1"}, {24, "ref 1"},    {40, "fd 1"},
                                                         {48, "pl 1"},      {56, "funnel 1"}, {80, "pid 1"},
                                                         {88, "pv 1"},      {96, "build 1"}};
    // Each pointer is followed to its text, so a pointer stored in the wrong slot fails with its
    // offset in the message.
    for (const auto& [offset, text] : texts) {
        EXPECT_STREQ(Raw<const char*>(at, offset), text) << offset;
    }
    EXPECT_EQ(Raw<const char*>(at, 64), nullptr);  // progression absent
}

TEST(ItemDelivererRejectedItemsWriter, HoldsTheItemFirstAndTheStatusAtForty) {
    // The constructor takes the status first, whereas the C struct puts the item first. Distinct
    // small numbers in every field make a mix-up visible.
    const ItemDelivererRejectedItems rejected(-9, ItemDelivererItem(5, 6, "p", 7, 8));
    MultiLevelStructAllocator allocator;
    const NativeAddress at = rejected.MarshalingAllocMemory(allocator);
    // 40 bytes of item plus 8 of status. The item is part of the struct, so no further section is
    // added for it.
    EXPECT_EQ(allocator.BufferSize(), 48);
    EXPECT_EQ(Raw<std::int64_t>(at, 0), 5);
    EXPECT_EQ(Raw<std::int64_t>(at, 8), 6);
    EXPECT_STREQ(Raw<const char*>(at, 16), "p");
    EXPECT_EQ(Raw<std::int64_t>(at, 24), 7);
    EXPECT_EQ(Raw<std::int64_t>(at, 32), 8);
    EXPECT_EQ(Raw<std::int64_t>(at, 40), -9);
}

TEST(ItemDelivererReceiverResponseWriter, LaysBalancesThenRejectedItemsAfterItsFortyBytes) {
    const ItemDelivererReceiverResponse response = Sample<ItemDelivererReceiverResponse>();
    MultiLevelStructAllocator allocator;
    const NativeAddress at = response.MarshalingAllocMemory(allocator);
    // 40 + 32 + 48 = 120 bytes: balances at 40 and 56, then the rejected item at 72.
    EXPECT_EQ(allocator.BufferSize(), 40 + 2 * 16 + 48);
    EXPECT_EQ(Raw<std::int32_t>(at, 0), 1);
    EXPECT_EQ(Raw<NativeAddress>(at, 8), at + 40);
    EXPECT_EQ(Raw<std::int32_t>(at, 16), 2);
    EXPECT_EQ(Raw<NativeAddress>(at, 24), at + 72);
    EXPECT_EQ(Raw<std::int32_t>(at, 32), 1);
    EXPECT_EQ(Raw<std::int64_t>(at, 40), 201);
    // The second balance record starts at 56 and holds its balance 8 bytes in; variant 2 gives -5
    // × 2 = -10.
    EXPECT_EQ(Raw<std::int64_t>(at, 56 + 8), -10);
    // The embedded item fills the first 40 bytes of the rejected entry at 72, so its status of 41
    // is found at 112.
    EXPECT_EQ(Raw<std::int64_t>(at, 72 + 40), 41);
    EXPECT_STREQ(Raw<const char*>(at, 72 + 16), "payload ü 1");
}

// The two constructors differ in what they leave behind. The one taking a status sets both lists,
// though empty, and can be written at once; the parameterless one leaves both null, and writing or
// hashing then throws.
TEST(ItemDelivererReceiverResponseWriter, StatusConstructorWritesTwoEmptySectionsParameterlessIsNotWritable) {
    const ItemDelivererReceiverResponse accepted(
        ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY);
    MultiLevelStructAllocator allocator;
    const NativeAddress at = accepted.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 40);
    const auto& native = As<Marshaling_C_API_ItemDelivererReceiverResponse>(at);
    EXPECT_EQ(native.itemBalanceCount, 0);
    EXPECT_EQ(native.rejectedItemsCount, 0);
    // With nothing to store, both pointers hold the address just behind the struct instead of
    // null. The zero counts tell a reader not to follow them.
    EXPECT_EQ(At(native.itemBalance), at + 40);
    EXPECT_EQ(At(native.rejectedItems), at + 40);

    ItemDelivererReceiverResponse unset;
    EXPECT_FALSE(unset.ItemBalance.has_value());
    EXPECT_FALSE(unset.RejectedItems.has_value());
    MultiLevelStructAllocator refused;
    EXPECT_THROW((void)unset.MarshalingAllocMemory(refused), NullReferenceException);
    // Setting just one of the two lists is not enough; the other is still null and is refused in
    // the same way.
    unset.ItemBalance.emplace();
    EXPECT_THROW((void)unset.MarshalingAllocMemory(refused), NullReferenceException);
    // The address is still zero after both attempts, so sizing failed before any memory was taken.
    EXPECT_EQ(refused.Address(), 0);
    EXPECT_THROW((void)unset.GetHashCode(), NullReferenceException);
    unset.RejectedItems.emplace();
    MultiLevelStructAllocator written;
    // With both lists set, even empty, the record can be written.
    EXPECT_NE(unset.MarshalingAllocMemory(written), 0);
}

// Both counts start out negative with different values, so the message reveals which one was
// looked at first. Mending the first count brings up the second.
TEST(ItemDelivererReceiverResponseReader, ChecksTheBalanceCountFirstThenTheRejectedCount) {
    Marshaling_C_API_ItemDelivererReceiverResponse native{};
    native.itemBalanceCount = -1;
    native.rejectedItemsCount = -2;
    // Returns the error text, or a fixed phrase when reading succeeds, so that an unexpected
    // success also fails the comparison legibly.
    const auto message = [&native] {
        try {
            (void)ItemDelivererReceiverResponse::FromNative(native);
        } catch (const IndexOutOfRangeException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(), "Array itemBalance length is out of range. Length: -1, max length: 2147483647");
    native.itemBalanceCount = 0;
    EXPECT_EQ(message(), "Array rejectedItems length is out of range. Length: -2, max length: 2147483647");
    native.rejectedItemsCount = 0;
    // An unknown status is passed on unchanged, so the caller sees the value 7 rather than an
    // error or a replacement.
    native.status = 7;  // outside the enumeration, kept as read
    EXPECT_EQ(static_cast<std::int32_t>(ItemDelivererReceiverResponse::FromNative(native).Status), 7);
}

// ---- The list records: empty lists, null elements, counts, equality and hash ----

template <typename Record>
struct ListOf;

// Each specialisation names the parts of a list record: its C++ list and the C pointer and count
// as member pointers, plus the C field's name as text. The typed tests below reach the fields
// through these, so one test body serves records whose lists have different names.
template <>
struct ListOf<ItemDelivererItemPackage> {
    static constexpr auto kList = &ItemDelivererItemPackage::Items;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererItemPackage::items;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererItemPackage::itemsCount;
    // Must match the C field's spelling, since the range error quotes it.
    static constexpr const char* kField = "items";
};
template <>
struct ListOf<ItemDelivererIsClientReceiverPackageResponse> {
    static constexpr auto kList = &ItemDelivererIsClientReceiverPackageResponse::Items;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse::items;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse::itemsCount;
    static constexpr const char* kField = "items";
};
template <>
struct ListOf<ItemDelivererDisplayValuePackage> {
    static constexpr auto kList = &ItemDelivererDisplayValuePackage::Values;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererDisplayValuePackage::values;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererDisplayValuePackage::valuesCount;
    static constexpr const char* kField = "values";
};
template <>
struct ListOf<ItemDelivererDeliveryInfoList> {
    static constexpr auto kList = &ItemDelivererDeliveryInfoList::DeliveryInfo;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererDeliveryInfoList::deliveryInfo;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererDeliveryInfoList::deliveryInfoCount;
    static constexpr const char* kField = "deliveryInfo";
};
template <>
struct ListOf<ItemDelivererIdTypePackage> {
    static constexpr auto kList = &ItemDelivererIdTypePackage::Ids;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererIdTypePackage::ids;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererIdTypePackage::idsCount;
    static constexpr const char* kField = "ids";
};
template <>
struct ListOf<ItemDelivererNotificationList> {
    static constexpr auto kList = &ItemDelivererNotificationList::Notifications;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererNotificationList::notifications;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererNotificationList::notificationsCount;
    static constexpr const char* kField = "notifications";
};
// The one list of plain numbers: its elements cannot be null, so it takes part in the general list
// tests but not in those about null elements.
template <>
struct ListOf<ItemDelivererItemIdPackage> {
    static constexpr auto kList = &ItemDelivererItemIdPackage::ItemIds;
    static constexpr auto kPointer = &Marshaling_C_API_ItemDelivererItemIdPackage::itemIds;
    static constexpr auto kCount = &Marshaling_C_API_ItemDelivererItemIdPackage::itemIdsCount;
    static constexpr const char* kField = "itemIds";
};

template <typename Record>
class ItemDelivererListRecord : public ::testing::Test {
protected:
    using Traits = ListOf<Record>;
    using List = typename std::remove_reference_t<decltype(std::declval<Record&>().*Traits::kList)>::value_type;
    using Element = typename List::value_type;

    // Dereferences the optional list, so it is for records whose list is set, as a
    // default-constructed one is.
    static auto& ListIn(Record& record) { return *(record.*Traits::kList); }
    // Two different elements, a and b.
    static List Elements() { return *(Sample<Record>(1).*Traits::kList); }
};

using ListRecords = ::testing::Types<ItemDelivererItemPackage, ItemDelivererIsClientReceiverPackageResponse,
                                     ItemDelivererDisplayValuePackage, ItemDelivererDeliveryInfoList,
                                     ItemDelivererIdTypePackage, ItemDelivererNotificationList, ItemDelivererItemIdPackage>;
TYPED_TEST_SUITE(ItemDelivererListRecord, ListRecords);

TYPED_TEST(ItemDelivererListRecord, AnEmptyListWritesCountZeroAndPointsPastItsOwnSection) {
    using Traits = typename TestFixture::Traits;
    // A default-constructed list record has its list set but empty, which is why it can be written
    // and hashed.
    const TypeParam empty;
    MultiLevelStructAllocator allocator;
    const NativeAddress at = empty.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 16);
    const auto& native = As<typename TypeParam::Native>(at);
    EXPECT_EQ(native.*Traits::kCount, 0);
    EXPECT_EQ(At(native.*Traits::kPointer), at + 16);
    // With no element to add, the hash stays at its starting value of 2.
    EXPECT_EQ(empty.GetHashCode(), 2);
}

TYPED_TEST(ItemDelivererListRecord, CountZeroReadsAnEmptyListWhateverThePointer) {
    using Traits = typename TestFixture::Traits;
    typename TypeParam::Native native{};
    // The address is deliberately unusable: following it would most likely crash, so a normal
    // return shows that a zero count is checked before the pointer is used.
    native.*Traits::kPointer = reinterpret_cast<std::remove_reference_t<decltype(native.*Traits::kPointer)>>(std::uintptr_t{0xdead0});
    const TypeParam read = TypeParam::FromNative(native);
    // The list must be present and empty, not null; otherwise the record just read could not be
    // written again.
    ASSERT_TRUE((read.*Traits::kList).has_value());
    EXPECT_TRUE((read.*Traits::kList)->empty());
}

TYPED_TEST(ItemDelivererListRecord, ANegativeCountGivesTheRangeErrorNamingTheCField) {
    using Traits = typename TestFixture::Traits;
    typename TypeParam::Native native{};
    // The pointer stays null here, so the count has to be refused before any element is read.
    native.*Traits::kCount = -1;
    try {
        (void)TypeParam::MarshalingReader::GetInstanceFromNative(native);
        // Reached only if nothing was thrown; without it the test would pass silently.
        FAIL() << "no error";
    } catch (const IndexOutOfRangeException& error) {
        EXPECT_EQ(std::string(error.what()), std::string("Array ") + Traits::kField +
                                                 " length is out of range. Length: -1, max length: 2147483647");
    }
}

TYPED_TEST(ItemDelivererListRecord, EqualInOrderUnequalReorderedOrOfAnotherCount) {
    const auto elements = TestFixture::Elements();
    // Two elements for the record lists and three for the item ids. Reordering needs at least two,
    // and they must differ for the reversed list to be unequal.
    ASSERT_EQ(elements.size(), 3u - (std::is_same_v<TypeParam, ItemDelivererItemIdPackage> ? 0u : 1u));
    TypeParam left;
    TypeParam same;
    TypeParam reordered;
    TypeParam shorter;
    TestFixture::ListIn(left) = elements;
    TestFixture::ListIn(same) = elements;
    TestFixture::ListIn(reordered) = {elements.rbegin(), elements.rend()};
    TestFixture::ListIn(shorter) = {elements.begin(), elements.end() - 1};
    EXPECT_TRUE(left == same);
    EXPECT_EQ(left.GetHashCode(), same.GetHashCode());
    EXPECT_FALSE(left == reordered);
    // The hash has to depend on order as well; simply adding up the element hashes would give both
    // lists the same value.
    EXPECT_NE(left.GetHashCode(), reordered.GetHashCode());
    EXPECT_FALSE(left == shorter);
    // Compared in both directions, since a loop over the shorter side alone would find nothing
    // different.
    EXPECT_FALSE(shorter == left);
}

// Null and empty are kept apart: an empty list is valid, while a null one makes writing, hashing
// and left-hand comparison throw.
TYPED_TEST(ItemDelivererListRecord, AListSetToNullIsRefusedBySizingEqualityAndHash) {
    TypeParam unset;
    (unset.*TestFixture::Traits::kList).reset();
    const TypeParam set;
    MultiLevelStructAllocator allocator;
    EXPECT_THROW((void)unset.MarshalingAllocMemory(allocator), NullReferenceException);
    // No address was handed out, so the null list was noticed while sizing and before allocating.
    EXPECT_EQ(allocator.Address(), 0);
    EXPECT_THROW((void)unset.GetHashCode(), NullReferenceException);
    EXPECT_THROW((void)(unset == set), NullReferenceException);
}

// The record lists alone: a null element is skipped in C and refused by hash and left-hand equality.
template <typename Record>
class ItemDelivererRecordList : public ItemDelivererListRecord<Record> {};

using RecordListRecords =
    ::testing::Types<ItemDelivererItemPackage, ItemDelivererIsClientReceiverPackageResponse,
                     ItemDelivererDisplayValuePackage, ItemDelivererDeliveryInfoList, ItemDelivererIdTypePackage,
                     ItemDelivererNotificationList>;
// These are the list records whose elements are optional records; the tests of the general list
// suite still run under their own instantiation.
TYPED_TEST_SUITE(ItemDelivererRecordList, RecordListRecords);

TYPED_TEST(ItemDelivererRecordList, NullElementsAreSkippedAndTheRestLaidOutWithoutGaps) {
    using Traits = typename TestFixture::Traits;
    const auto elements = TestFixture::Elements();
    const auto& a = elements[0];
    const auto& b = elements[1];
    TypeParam withNull;
    // The null sits in the middle, so that a slot left for it would push b from index 1 to index
    // 2.
    TestFixture::ListIn(withNull) = {a, std::nullopt, b};
    MultiLevelStructAllocator allocator;
    const NativeAddress at = withNull.MarshalingAllocMemory(allocator);
    const auto& native = As<typename TypeParam::Native>(at);
    // Three entries in C++ become two in C, because the count covers only what was written.
    ASSERT_EQ(native.*Traits::kCount, 2);
    const auto* array = native.*Traits::kPointer;
    EXPECT_EQ(At(array), at + 16);
    using ElementRecord = typename TestFixture::Element::value_type;
    EXPECT_TRUE(ElementRecord::FromNative(array[0]) == *a);
    EXPECT_TRUE(ElementRecord::FromNative(array[1]) == *b);

    TypeParam expected;
    TestFixture::ListIn(expected) = {a, b};
    // The null does not survive the crossing: reading back gives the list a, b, which is not the
    // same list that was written.
    EXPECT_TRUE(TypeParam::FromNative(native) == expected);

    EXPECT_THROW((void)withNull.GetHashCode(), NullReferenceException);
    TypeParam full;
    // This list has the same length and the same first element, so the comparison gets as far as
    // the null. It throws when the null is on the left and answers false when it is on the right.
    TestFixture::ListIn(full) = {a, a, b};
    EXPECT_THROW((void)(withNull == full), NullReferenceException);
    EXPECT_FALSE(full == withNull);
}

// The numbers are stored directly in the array behind the 16-byte struct, at 16, 24 and 32, which
// makes 40 bytes in all.
TEST(ItemDelivererItemIdPackageRecord, KeepsEveryValueAtAnEightByteStrideAndHashesOneTo795) {
    ItemDelivererItemIdPackage ids;
    *ids.ItemIds = {5, -1, kInt64Max};
    MultiLevelStructAllocator allocator;
    const NativeAddress at = ids.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 16 + 3 * 8);
    const auto& native = As<Marshaling_C_API_ItemDelivererItemIdPackage>(at);
    EXPECT_EQ(native.itemIdsCount, 3);
    EXPECT_EQ(At(native.itemIds), at + 16);
    EXPECT_EQ(Raw<std::int64_t>(at, 16), 5);
    EXPECT_EQ(Raw<std::int64_t>(at, 24), -1);
    EXPECT_EQ(Raw<std::int64_t>(at, 32), kInt64Max);
    EXPECT_EQ(*ItemDelivererItemIdPackage::FromNative(native).ItemIds, (std::vector<std::int64_t>{5, -1, kInt64Max}));

    ItemDelivererItemIdPackage one;
    one.ItemIds->push_back(1);
    // A literal pins the hash itself, so a change to how steps are folded is noticed even where
    // tests compute their expectation with the same helper.
    EXPECT_EQ(one.GetHashCode(), 795);
}

// ---- Required and optional fields ----

TEST(ItemDelivererRequiredIds, AbsentOnTheLeftThrowsAbsentOnTheRightIsUnequalAndBothCrossAsNull) {
    // Takes a complete record and one whose id is absent. The absent id throws when it is on the
    // left or hashed, yet only gives false on the right, so the order of operands matters to
    // callers.
    const auto check = [](const auto& present, const auto& absent, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(present == absent);
        EXPECT_THROW((void)(absent == present), NullReferenceException);
        EXPECT_THROW((void)absent.GetHashCode(), NullReferenceException);
        MultiLevelStructAllocator allocator;
        // Writing does not refuse an absent id, unlike a null list. It crosses as a null pointer
        // and reads back as absent.
        const auto native = absent.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
        using Record = std::decay_t<decltype(absent)>;
        const Record read = Record::FromNative(native);
        EXPECT_THROW((void)read.GetHashCode(), NullReferenceException);  // read back still absent
        EXPECT_FALSE(present == read);
    };
    ItemDelivererDeliverResult result = Sample<ItemDelivererDeliverResult>();
    result.DelivererId.reset();
    check(Sample<ItemDelivererDeliverResult>(), result, "DeliverResult");
    ItemDelivererDeliveryInfo info = Sample<ItemDelivererDeliveryInfo>();
    info.DelivererId.reset();
    check(Sample<ItemDelivererDeliveryInfo>(), info, "DeliveryInfo");
    check(Sample<ItemDelivererIdTypeStruct>(), ItemDelivererIdTypeStruct(), "IdTypeStruct");
    ItemDelivererNotification notification = Sample<ItemDelivererNotification>();
    notification.DelivererId.reset();
    check(Sample<ItemDelivererNotification>(), notification, "Notification");

    MultiLevelStructAllocator allocator;
    // A default-constructed result has no id either, and its null pointer can be checked directly
    // in the returned struct.
    EXPECT_EQ(ItemDelivererDeliverResult().MarshalingWriter().AllocAndMarshalToCApiStruct(allocator).delivererId, nullptr);
    MultiLevelStructAllocator second;
    EXPECT_EQ(notification.MarshalingWriter().AllocAndMarshalToCApiStruct(second).delivererId, nullptr);
}

TEST(ItemDelivererRequiredRecords, AMissingNestedRecordFailsEqualityHashAndSizingBeforeAnyAllocation) {
    using Notification = ItemDelivererNotification;
    // Copies a complete notification and clears one member, named by a member pointer. The
    // parameter is generic because the four members have different types.
    const auto without = [](auto field) {
        Notification notification = Sample<Notification>();
        (notification.*field).reset();
        return notification;
    };
    // One case for each nested record, with the other three left intact, so a check skipped for
    // one of them fails under its own name.
    const std::vector<std::pair<const char*, Notification>> cases = {
        {"ClientDelivery", without(&Notification::ClientDelivery)},
        {"ServerDelivery", without(&Notification::ServerDelivery)},
        {"Metadata", without(&Notification::Metadata)},
        {"DisplayValues", without(&Notification::DisplayValues)}};
    const Notification complete = Sample<Notification>();
    for (const auto& [name, notification] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(complete == notification);
        EXPECT_THROW((void)(notification == complete), NullReferenceException);
        EXPECT_THROW((void)notification.GetHashCode(), NullReferenceException);
        MultiLevelStructAllocator allocator;
        EXPECT_THROW((void)notification.MarshalingAllocMemory(allocator), NullReferenceException);
        // A zero address shows that the nested records are checked before memory is requested, so
        // a refused record leaves nothing half-written.
        EXPECT_EQ(allocator.Address(), 0);
    }

    // The rejected item's nested record follows the same rules, although it is embedded in the C
    // struct.
    const ItemDelivererRejectedItems noItem(41, std::nullopt);
    const ItemDelivererRejectedItems withItem = Sample<ItemDelivererRejectedItems>();
    EXPECT_FALSE(withItem == noItem);
    EXPECT_THROW((void)(noItem == withItem), NullReferenceException);
    EXPECT_THROW((void)noItem.GetHashCode(), NullReferenceException);
    MultiLevelStructAllocator allocator;
    EXPECT_THROW((void)noItem.MarshalingAllocMemory(allocator), NullReferenceException);
    EXPECT_EQ(allocator.Address(), 0);
}

TEST(ItemDelivererOptionalTexts, AbsentEqualsOnlyAbsentIsSkippedInTheHashAndCrossesAsNull) {
    struct Case {
        const char* name;
        std::optional<std::string> left;
        std::optional<std::string> right;
        bool equal;
    };
    // Absent and empty are different values here, tried from both sides. The last two cases cover
    // texts that are both present.
    const Case cases[] = {{"both absent", std::nullopt, std::nullopt, true},
                          {"absent vs empty", std::nullopt, std::string(), false},
                          {"empty vs absent", std::string(), std::nullopt, false},
                          {"same text", "ä", "ä", true},
                          {"other text", "a", "b", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs through three fields: an item's payload, then a display value's key, then
        // its value. The other fields are held equal, so the text alone decides.
        EXPECT_EQ(ItemDelivererItem(1, 2, c.left, 3, 4) == ItemDelivererItem(1, 2, c.right, 3, 4), c.equal);
        EXPECT_EQ(ItemDelivererDisplayValue(c.left, "v") == ItemDelivererDisplayValue(c.right, "v"), c.equal);
        EXPECT_EQ(ItemDelivererDisplayValue("k", c.left) == ItemDelivererDisplayValue("k", c.right), c.equal);
    }

    // An absent text adds no hash step; a present one, even empty, does.
    RecordHash skipped;
    // Four steps for an item with five fields. The payload is absent and leaves no trace in the
    // fold.
    for (const std::int64_t value : {1, 2, 3, 4}) {
        skipped.Add(RecordHash::Of(value));
    }
    EXPECT_EQ(ItemDelivererItem(1, 2, std::nullopt, 3, 4).GetHashCode(), skipped.Value());
    RecordHash withText;
    withText.Add(RecordHash::Of(std::int64_t{1}));
    withText.Add(RecordHash::Of(std::int64_t{2}));
    // The text's step stands between amount and level, which is its place in the record; adding it
    // last would be a different fold.
    withText.Add(std::optional<std::string>("p"));
    withText.Add(RecordHash::Of(std::int64_t{3}));
    withText.Add(RecordHash::Of(std::int64_t{4}));
    EXPECT_EQ(ItemDelivererItem(1, 2, "p", 3, 4).GetHashCode(), withText.Value());
    // Both texts are absent, so no step is taken and the starting value of 2 remains.
    EXPECT_EQ(ItemDelivererDisplayValue().GetHashCode(), 2);

    MultiLevelStructAllocator allocator;
    const auto native = ItemDelivererDisplayValue(std::nullopt, "v").MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(native.key, nullptr);
    EXPECT_STREQ(native.value, "v");
    // The null pointer comes back as an absent key and not as an empty text, which would compare
    // unequal.
    EXPECT_FALSE(ItemDelivererDisplayValue::FromNative(native).Key.has_value());
}

// ---- Scalars as the C side writes them ----

TEST(ItemDelivererScalars, BooleansAndOutOfRangeNumbersPassThrough) {
    // The allocator ends with this call while the struct is returned by value. Only plain numbers
    // may be read from the result, as its pointers no longer lead anywhere valid.
    const auto written = [](const auto& record) {
        MultiLevelStructAllocator allocator;
        return record.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    };
    EXPECT_EQ(written(ItemDelivererIsClientReceiverItem(1, true)).isClient, 1);
    EXPECT_EQ(written(ItemDelivererIsClientReceiverItem(1, false)).isClient, 0);
    Marshaling_C_API_ItemDelivererIsClientReceiverItem two{};
    // C may put a value other than 0 or 1 in the flag; 2 reads as true, whereas the writer
    // produces just 1 and 0.
    two.isClient = 2;
    EXPECT_TRUE(ItemDelivererIsClientReceiverItem::FromNative(two).IsClient);

    Marshaling_C_API_ItemDelivererDeliverResult seven{};
    seven.delivererId = "d";
    // The error value lies beyond those the samples use and must survive both reading and writing
    // back unchanged.
    seven.error = 7;
    const ItemDelivererDeliverResult result = ItemDelivererDeliverResult::FromNative(seven);
    EXPECT_EQ(static_cast<std::int32_t>(result.Error), 7);
    EXPECT_EQ(written(result).error, 7);

    // Value-initialised, so pointers are null and counts zero. Reading must cope with that and
    // still give nested records that can be written back below.
    Marshaling_C_API_ItemDelivererNotification statuses{};
    statuses.clientStatus = 42;
    // A negative status checks that the value is carried as a signed 32-bit number.
    statuses.serverStatus = -3;
    const ItemDelivererNotification notification = ItemDelivererNotification::FromNative(statuses);
    EXPECT_EQ(static_cast<std::int32_t>(notification.ClientStatus), 42);
    EXPECT_EQ(static_cast<std::int32_t>(notification.ServerStatus), -3);
    EXPECT_FALSE(notification.DelivererId.has_value());  // a null pointer reads as absent
    // Written back in its own allocator, kept alive while the struct is looked at.
    MultiLevelStructAllocator allocator;
    const auto back = notification.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(back.clientStatus, 42);
    EXPECT_EQ(back.serverStatus, -3);
    EXPECT_EQ(back.delivererId, nullptr);
}

// ---- Hash steps in field order ----

TEST(ItemDelivererHashes, FoldTheFieldsInDeclarationOrder) {
    const ItemDelivererNotification notification = Sample<ItemDelivererNotification>();
    RecordHash expected;
    expected.Add(RecordHash::Of(notification.TransactionType));
    expected.Add(RecordHash::Of(notification.ExternalId));
    expected.Add(notification.DelivererId);
    // The statuses come before the two packages, following the C++ record. The C struct has them
    // the other way round, so its layout is no guide to the order of the hash.
    expected.Add(static_cast<std::int32_t>(notification.ClientStatus));
    expected.Add(static_cast<std::int32_t>(notification.ServerStatus));
    expected.Add(notification.ClientDelivery->GetHashCode());
    expected.Add(notification.ServerDelivery->GetHashCode());
    expected.Add(notification.Metadata->GetHashCode());
    expected.Add(notification.DisplayValues->GetHashCode());
    EXPECT_EQ(notification.GetHashCode(), expected.Value());

    const ItemDelivererReceiverResponse response = Sample<ItemDelivererReceiverResponse>();
    RecordHash responseHash;
    responseHash.Add(static_cast<std::int32_t>(response.Status));
    // The elements of both lists go straight into the response's own fold, balances first. No
    // count and no separate hash per list is added in between.
    for (const auto& balance : *response.ItemBalance) {
        responseHash.Add(balance->GetHashCode());
    }
    for (const auto& rejected : *response.RejectedItems) {
        responseHash.Add(rejected->GetHashCode());
    }
    EXPECT_EQ(response.GetHashCode(), responseHash.Value());

    const ItemDelivererDeliverResult result("r", ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_INVALID_ITEMS);
    RecordHash resultHash;
    resultHash.Add(std::optional<std::string>("r"));
    // The invalid-items error has the value 1, and the enumeration enters the fold as that plain
    // number.
    resultHash.Add(1);
    EXPECT_EQ(result.GetHashCode(), resultHash.Value());
}

}  // namespace
