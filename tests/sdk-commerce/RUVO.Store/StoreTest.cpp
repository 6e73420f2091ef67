/*
 * Pins down how the store modules refuse construction, how product selectors are counted and laid
 * out for a native call, and how the records hash, compare and survive a trip through native
 * memory. The layout tests pass an allocator to the writer, check its buffer size, then read the
 * returned address either as raw structs or through the record's reader. Absent texts and null
 * inputs are tried next to ordinary ones, because some of them are valid and others must throw.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/Store/API/Store.hpp"
#include "Vesk/RUVO/StoreBase/API/StoreBase.hpp"

namespace {

using namespace Vesk::RUVO::StoreBase::Data;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;
using Vesk::RUVO::Store::API::Store;
using Vesk::RUVO::StoreBase::API::StoreBase;

TEST(StoreModules, BothConstructorsThrowTheirExclusionTextsAndMakeNoHandler) {
    // The count comes from a static call and may already include handlers made elsewhere, so only
    // the difference across the two constructors is compared.
    const std::size_t handlers = NativeAllocationsManager::RegisteredCount();
    try {
        StoreBase module(nullptr, nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The StoreBase Module has been excluded from the build using the preprocessing "
                                   "directive 'EXCLUDE_RUVO_STORE_BASE' and cannot be instantiated.");
    }
    try {
        Store module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The Store Module has been excluded from the build using the preprocessing "
                                   "directive 'EXCLUDE_RUVO_STORE' and cannot be instantiated.");
    }
    // An object whose constructor throws never gets its destructor run, so a handler registered
    // before the throw could be left behind. An unchanged count rules that out for both modules.
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), handlers);
    EXPECT_EQ(Vesk::RUVO::Store::Data::StoreConstants::RUVO_STORE_OBSERVER_ID_INVALID, 0u);
}

// The store base lays out one selector at most; a count naming more is refused.
TEST(StoreBaseSetup, ASelectorCountPastWhatWasLaidOutIsRefused) {
    const StoreBaseProductSelector selector("gems", StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_CONSUMABLE);
    EXPECT_NO_THROW(StoreBase::CheckSelectorsCount(&selector, 1));
    // The laid-out count is an upper limit, not an exact match: with one selector 0 and 1 pass,
    // and 2 is the first value refused.
    EXPECT_NO_THROW(StoreBase::CheckSelectorsCount(&selector, 0));
    EXPECT_NO_THROW(StoreBase::CheckSelectorsCount(nullptr, 0));
    try {
        StoreBase::CheckSelectorsCount(&selector, 2);
        FAIL() << "no exception";
    } catch (const Runtime::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "selectorsCount");
        EXPECT_STREQ(error.what(), "The selector count 2 exceeds the 1 selector laid out for the call.");
    }
    // A null selector lays out nothing, which makes the limit 0, so even a count of 1 is too many.
    EXPECT_THROW(StoreBase::CheckSelectorsCount(nullptr, 1), Runtime::ArgumentOutOfRangeException);
}

TEST(StoreSetup, ThreeSelectorsAreOneFortyEightByteArrayInOrder) {
    const StoreBaseProductSelector a("a", StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_CONSUMABLE);
    const StoreBaseProductSelector b("b", StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_OUT_OF_APP);
    const StoreBaseProductSelector c(std::nullopt, StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_CONSUMABLE);
    // The vector holds plain pointers, so the three selectors must outlive it.
    const std::vector<const StoreBaseProductSelector*> selectors{&a, &b, &c};
    MultiLevelStructAllocator allocator;
    const auto laid = Store::LaySelectors(&selectors, allocator);
    EXPECT_EQ(laid.count, 3u);
    // Each struct takes an 8-byte text pointer and a 4-byte type, padded to 16, and 3 * 16 = 48.
    // The texts themselves are not part of this size.
    EXPECT_EQ(allocator.BufferSize(), 48);
    const auto* structs = static_cast<const Marshaling_C_API_StoreBaseProductSelector*>(ToPointer(laid.address));
    EXPECT_STREQ(structs[0].productId, "a");
    EXPECT_EQ(structs[1].type, 1);
    // An absent product id becomes a null pointer, not an empty text.
    EXPECT_EQ(structs[2].productId, nullptr);
    // Getting b at index 1 shows that the reader steps by the same 16 bytes as the writer and
    // keeps the order.
    EXPECT_EQ(StoreBaseProductSelector::MarshalingReader::GetArray(laid.address, 3).at(1), b);

    const std::vector<const StoreBaseProductSelector*> empty;
    MultiLevelStructAllocator second;
    // An empty list and a missing list both give count 0, so neither is an error.
    EXPECT_EQ(Store::LaySelectors(&empty, second).count, 0u);
    MultiLevelStructAllocator third;
    const auto none = Store::LaySelectors(nullptr, third);
    EXPECT_EQ(none.address, 0);
    EXPECT_EQ(none.count, 0u);
    const std::vector<const StoreBaseProductSelector*> withNull{&a, nullptr};
    MultiLevelStructAllocator fourth;
    // A null element is neither skipped nor written as an empty struct; the whole call throws.
    EXPECT_THROW(Store::LaySelectors(&withNull, fourth), Runtime::NullReferenceException);
}

TEST(StoreBaseRecords, HashesEqualityAndTheEmbeddedDetail) {
    // With code 0 and no text the hash is 2 * 397 = 794. Other codes are xored in, so code 7 gives
    // 794 ^ 7 = 797.
    EXPECT_EQ(StoreBaseStatusDetail(0, std::nullopt).GetHashCode(), 794);
    EXPECT_EQ(StoreBaseProductSelector(std::nullopt, StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_OUT_OF_APP).GetHashCode(),
              794 ^ 1);
    StoreBasePurchase left("p", "t", "x", "r", "u", 1, 2);
    StoreBasePurchase right = left;
    // 3 differs from both numbers given to the constructor, so equality has to look at this field.
    right.ValidTo = 3;
    EXPECT_FALSE(left == right);
    const StoreBaseStatus noDetail(StoreBaseStatusCode::RUVO_STORE_BASE_STATUS_CODE_ERROR, std::nullopt);
    // Hashing needs the detail and throws without it, while Equals below copes with a detail
    // missing on one side and returns false.
    EXPECT_THROW(noDetail.GetHashCode(), Runtime::NullReferenceException);
    const StoreBaseStatus status(StoreBaseStatusCode::RUVO_STORE_BASE_STATUS_CODE_ERROR, StoreBaseStatusDetail(7, std::nullopt));
    EXPECT_FALSE(status.Equals(noDetail));
    // Worked out: 794 ^ 1 = 795, 795 * 397 = 315615, and xor with the detail's 797 gives 316354.
    EXPECT_EQ(status.GetHashCode(), ((2 * 397) ^ 1) * 397 ^ ((794 ^ 7)));
    MultiLevelStructAllocator allocator;
    const auto address = status.MarshalingAllocMemory(allocator);
    // The 16-byte detail lies inside the status, after the 4-byte code and 4 bytes of padding,
    // which makes 24.
    EXPECT_EQ(allocator.BufferSize(), 24);
    const auto back = StoreBaseStatus::MarshalingReader::GetInstance(address);
    ASSERT_TRUE(back.has_value() && back->PlatformDetail.has_value());
    EXPECT_EQ(back->PlatformDetail->Code, 7);
    EXPECT_FALSE(back->PlatformDetail->Msg.has_value());
    EXPECT_TRUE(back->Equals(status));
    const StoreBaseProduct product("id", StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_CONSUMABLE, "T", "1.99", 199, "EUR");
    MultiLevelStructAllocator productAllocator;
    const auto productAddress = product.MarshalingAllocMemory(productAllocator);
    std::int32_t type = -1;
    // The type follows the 8-byte id pointer. It starts as -1 here so that a 0 can only come from
    // the block.
    std::memcpy(&type, static_cast<const char*>(ToPointer(productAddress)) + 8, sizeof type);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(*StoreBaseProduct::MarshalingReader::GetInstance(productAddress), product);
    // Address zero with count zero reads as an empty list, not as an error.
    EXPECT_TRUE(StoreBasePurchase::MarshalingReader::GetArray(0, 0).empty());
}

}  // namespace
