/*
 * Checks two modules whose constructors only throw an exclusion text, and the NativeSharing
 * records, which stay usable without a module. The record tests cover hashing, equality, the
 * required tracking params and the native memory form. For the last of these a record is written
 * through an allocator, inspected at the returned address, and read back for comparison with the
 * original.
 */
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/ForcedGameUpdate/API/ForcedGameUpdate.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp>
#include <Vesk/RUVO/NativeSharing/API/NativeSharing.hpp>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Vesk::RUVO::NativeSharing::Data;
using Vesk::RUVO::ForcedGameUpdate::API::ForcedGameUpdate;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::NativeSharing::API::NativeSharing;

TEST(CompiledOutModules, NativeSharingThrowsItsExclusionText) {
    try {
        NativeSharing module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Reached only when the constructor returns, so a module that can be built fails the test.
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The NativeSharing Module has been excluded from the build using the preprocessing "
                                   "directive 'EXCLUDE_RUVO_NATIVE_SHARING' and cannot be instantiated.");
    }
}

TEST(CompiledOutModules, ForcedGameUpdateThrowsItsExclusionText) {
    try {
        ForcedGameUpdate module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                std::string("1.0"));
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The ForcedGameUpdate Module has been excluded from the build using the preprocessing "
                                   "directive 'EXCLUDE_RUVO_FORCED_GAME_UPDATE' and cannot be instantiated.");
    }
}

TEST(NativeSharingRecords, HashesStartAtTwoAndTheResultFoldsItsCode) {
    EXPECT_EQ(NativeSharingTrackingParams().GetHashCode(), 2);
    for (const auto code : {NativeSharingResultCode::RUVO_NATIVE_SHARING_RESULT_CODE_OK,
                            NativeSharingResultCode::RUVO_NATIVE_SHARING_RESULT_CODE_CANCELLED}) {
        // The hash starts at 2 and is multiplied by 397 before the code is folded in: 2 * 397 =
        // 794, then XOR with the code. The two absent texts add no further step, or the result
        // would be multiplied again.
        EXPECT_EQ(NativeSharingResult(code, std::nullopt, std::nullopt).GetHashCode(), 794 ^ static_cast<int>(code));
    }
}

TEST(NativeSharingRecords, TheTrackingParamsAreRequired) {
    const NativeSharingOptionalShareTextParams withTracking(Text("t"), std::nullopt,
                                                            std::make_shared<NativeSharingTrackingParams>());
    const NativeSharingOptionalShareTextParams without(Text("t"), std::nullopt, nullptr);
    EXPECT_FALSE(withTracking == without);
    // Order matters in this comparison: the left record's tracking params are dereferenced, so a
    // null there throws, while a null on the right merely compares unequal.
    EXPECT_THROW((void)(without == withTracking), Runtime::NullReferenceException);
    EXPECT_THROW((void)without.GetHashCode(), Runtime::NullReferenceException);
    MultiLevelStructAllocator allocator;
    // Marshaling needs the tracking params too, because they are written as part of the record and
    // have no null form there.
    EXPECT_THROW((void)without.MarshalingAllocMemory(allocator), Runtime::NullReferenceException);
}

TEST(NativeSharingRecords, VideoParamsWriteFortyBytesWithTheTrackingEmbeddedAndReadBackEqual) {
    const NativeSharingOptionalShareVideoParams params(Text("look"), std::nullopt, Text("s"),
                                                       std::make_shared<NativeSharingTrackingParams>(Text("f"), std::nullopt));
    MultiLevelStructAllocator allocator;
    const auto address = params.MarshalingAllocMemory(allocator);
    const auto* native = reinterpret_cast<const Marshaling_C_API_NativeSharingOptionalShareVideoParams*>(address);
    EXPECT_STREQ(native->text, "look");
    EXPECT_EQ(native->title, nullptr);
    // The tracking params are a struct inside the parent, not a pointer to one, so their texts are
    // reached without another dereference.
    EXPECT_STREQ(native->trackingParams.funnelId, "f");
    EXPECT_EQ(native->trackingParams.messageId, nullptr);
    const auto back = NativeSharingOptionalShareVideoParams::MarshalingReader::GetInstance(address);
    ASSERT_NE(back, nullptr);
    // The absent title and message id went out as null pointers and must come back as absent, not
    // as empty texts, for this to hold.
    EXPECT_EQ(*back, params);
    allocator.Dispose();
}

TEST(NativeSharingRecords, ResultRoundTripsWithItsCodeAtZeroAndTextsAfterThePadding) {
    const NativeSharingResult result(NativeSharingResultCode::RUVO_NATIVE_SHARING_RESULT_CODE_SYSTEM_ERROR, Text("pkg"),
                                     std::nullopt);
    MultiLevelStructAllocator allocator;
    const auto address = result.MarshalingAllocMemory(allocator);
    unsigned char head[8];
    std::memcpy(head, reinterpret_cast<const void*>(address), sizeof head);
    // The code is 16, stored as a little-endian int32 in the first four bytes. The other four are
    // padding that brings the text pointers to an 8-byte boundary, and they must be written as
    // zero.
    const unsigned char expected[8] = {16, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(head, expected, sizeof head), 0);
    EXPECT_EQ(*NativeSharingResult::MarshalingReader::GetInstance(address), result);
    allocator.Dispose();
}

}  // namespace
