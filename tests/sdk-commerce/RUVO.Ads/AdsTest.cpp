/*
 * Checks how an AdsConfig is laid out in native memory, that it reads back equal with the same
 * hash, and that constructing the Ads module throws. The layout test marshals through an allocator
 * and then looks at single bytes, so it pins the offsets and not only the round trip. The second
 * test also fixes three reward type numbers.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "Vesk/RUVO/Ads/API/Ads.hpp"

namespace {

using namespace Vesk::RUVO::Ads::Data;
using Vesk::RUVO::Ads::API::Ads;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;

TEST(AdsConfigLayout, ThirtyTwoBytesWithTheFillZero) {
    const AdsConfig config(7, std::nullopt, std::nullopt, true, false);
    MultiLevelStructAllocator allocator;
    const auto address = config.MarshalingAllocMemory(allocator);
    ASSERT_EQ(allocator.BufferSize(), 32);
    const auto* bytes = static_cast<const unsigned char*>(ToPointer(address));
    std::int32_t appId = 0;
    std::memcpy(&appId, bytes, sizeof appId);
    EXPECT_EQ(appId, 7);
    // Bytes 4 to 7 align the first pointer to 8. Byte 24 holds the flag that is true, while the
    // false one reads as 0 just like the fill that rounds the size up to 32.
    for (const int i : {4, 5, 6, 7, 25, 26, 27, 28, 29, 30, 31}) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
    for (int i = 8; i < 24; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;  // two null text pointers
    }
    EXPECT_EQ(bytes[24], 1);
    const auto back = AdsConfig::MarshalingReader::GetInstance(address);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, config);
    EXPECT_EQ(back->GetHashCode(), config.GetHashCode());
    // An absent text and an empty one compare as different values.
    EXPECT_FALSE(AdsConfig(7, std::nullopt, std::nullopt, true, false) == AdsConfig(7, std::nullopt, "", true, false));
}

TEST(AdsModule, TheConstructorThrowsTheExclusionTextAndRewardTypesSkipOne) {
    try {
        Ads ads(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, AdsConfig());
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The Ads Module has been excluded from the build using the preprocessing directive "
                                   "'EXCLUDE_RUVO_ADS' and cannot be instantiated.");
    }
    EXPECT_EQ(static_cast<int>(AdsRewardType::RUVO_ADS_REWARD_TYPE_INVALID), -1);
    EXPECT_EQ(static_cast<int>(AdsRewardType::RUVO_ADS_REWARD_TYPE_TORVEL), 0);
    EXPECT_EQ(static_cast<int>(AdsRewardType::RUVO_ADS_REWARD_TYPE_CATALOG), 2);
}

}  // namespace
