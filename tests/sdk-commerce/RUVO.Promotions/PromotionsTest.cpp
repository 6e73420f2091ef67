/*
 * Checks the exact bytes that the default Braze config is written as, then reads the same block
 * back as a record, and checks that constructing the module fails with a fixed text.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "Vesk/RUVO/Promotions/API/PromotionsBraze.hpp"

namespace {

using namespace Vesk::RUVO::Promotions::Data;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;
using Vesk::RUVO::Promotions::API::PromotionsBraze;

TEST(PromotionsBrazeConfigLayout, TheDefaultConfigWritesItsBytes) {
    const PromotionsBrazeConfig config = PromotionsBrazeConstants::PromotionsBrazeDefaultConfig();
    MultiLevelStructAllocator allocator;
    const auto* bytes = static_cast<const unsigned char*>(ToPointer(config.MarshalingAllocMemory(allocator)));
    // The 64-bit timeout has to start at a multiple of 8, so it sits at offset 16 and the block
    // ends at 16 + 8 = 24. The assert stops the test before the reads below could run past a
    // shorter block.
    ASSERT_EQ(allocator.BufferSize(), 24);
    EXPECT_EQ(bytes[0], 10);
    // The OR is zero only if all three padding bytes are zero, so the writer must clear the gaps
    // too.
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    std::int32_t orientation = -1;
    std::memcpy(&orientation, bytes + 4, sizeof orientation);
    EXPECT_EQ(orientation, 0);
    EXPECT_EQ(bytes[8], 1);
    for (int i = 9; i < 16; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
    std::int64_t timeout = 0;
    std::memcpy(&timeout, bytes + 16, sizeof timeout);
    EXPECT_EQ(timeout, 1000);
    Marshaling_C_API_PromotionsBrazeConfig native;
    std::memcpy(static_cast<void*>(&native), bytes, sizeof native);
    // Writer and reader have to agree on each field that equality compares.
    EXPECT_EQ(PromotionsBrazeConfig::MarshalingReader::GetInstance(native), config);
}

TEST(PromotionsBrazeModule, TheConstructorThrowsTheExclusionText) {
    try {
        PromotionsBraze module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, PromotionsBrazeConfig());
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The PromotionsBraze Module has been excluded from the build using the preprocessing "
                                   "directive 'EXCLUDE_RUVO_PROMOTIONS_BRAZE' and cannot be instantiated.");
    }
}

}  // namespace
