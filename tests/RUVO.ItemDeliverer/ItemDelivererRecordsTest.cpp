/*
 * Pins the binary layout of the native notification struct, which both sides of the C interface
 * must agree on. Each row pairs a measured offset with its expected value, and one parameterised
 * test compares them.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <ruvo_item_deliverer.h>

namespace {

struct FieldLayout {
    // Doubles as the test's name suffix, so it has to be unique and made of characters GoogleTest
    // accepts.
    const char* name;
    std::size_t offset;
    std::size_t expected;
};

class ItemDelivererNotificationLayout : public ::testing::TestWithParam<FieldLayout> {};

TEST_P(ItemDelivererNotificationLayout, FieldSitsAtItsOffset) {
    EXPECT_EQ(GetParam().offset, GetParam().expected) << GetParam().name;
}

// The offsets assume a 64-bit target. Metadata fills bytes 64 to 184, and the last row checks the
// total size through sizeof, which also catches a field added at the end.
INSTANTIATE_TEST_SUITE_P(
    CStruct, ItemDelivererNotificationLayout,
    ::testing::Values(
        FieldLayout{"transactionType", offsetof(Marshaling_C_API_ItemDelivererNotification, transactionType), 0},
        FieldLayout{"externalId", offsetof(Marshaling_C_API_ItemDelivererNotification, externalId), 8},
        FieldLayout{"delivererId", offsetof(Marshaling_C_API_ItemDelivererNotification, delivererId), 16},
        FieldLayout{"clientDelivery", offsetof(Marshaling_C_API_ItemDelivererNotification, clientDelivery), 24},
        FieldLayout{"serverDelivery", offsetof(Marshaling_C_API_ItemDelivererNotification, serverDelivery), 40},
        FieldLayout{"clientStatus", offsetof(Marshaling_C_API_ItemDelivererNotification, clientStatus), 56},
        FieldLayout{"serverStatus", offsetof(Marshaling_C_API_ItemDelivererNotification, serverStatus), 60},
        FieldLayout{"metadata", offsetof(Marshaling_C_API_ItemDelivererNotification, metadata), 64},
        FieldLayout{"displayValues", offsetof(Marshaling_C_API_ItemDelivererNotification, displayValues), 184},
        FieldLayout{"size", sizeof(Marshaling_C_API_ItemDelivererNotification), 200}),
    [](const ::testing::TestParamInfo<FieldLayout>& info) { return std::string(info.param.name); });

}  // namespace
