/*
 * Pins the native memory layout, the read-back, equality and the hash codes of the catalog
 * records. The layout tests marshal a record into one buffer owned by a MultiLevelStructAllocator,
 * then compare the pointers inside it with the buffer address plus a fixed offset, so a change of
 * field order, padding or list order shows up as a wrong number. The reader tests go the other way
 * and fill native structs by hand to reach counts and enum values that a record would not produce.
 * FullProduct supplies the nested sample whose 400 bytes several tests rely on.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Catalog/Data/CatalogResultRecords.hpp"
#include "ruvo_catalog.h"

namespace {

using namespace Vesk::RUVO::Catalog::Data;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;

// The fold starts at 2 and multiplies by 397 for each field it takes in: 2 * 397 = 794 for one
// zero field, 794 * 397 = 315218 for two. Records whose texts are all absent stay at 2, so an
// absent text adds no step.
constexpr std::int32_t kOneZeroField = 794;
constexpr std::int32_t kTwoZeroFields = 315218;

// Turns a pointer into an integer so that it can be compared with the buffer address plus a byte
// offset.
NativeAddress At(const void* pointer) { return reinterpret_cast<NativeAddress>(pointer); }

// The list lengths differ on purpose of the offsets checked below: two display candidates with one
// and two displays, one price candidate with two prices, one contents candidate with three
// contents, two metadata entries. Adding or removing an element moves the expected offsets and the
// 400 bytes.
CatalogProduct FullProduct() {
    CatalogProduct product("gems-100", "v7", CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_ACTIVE, true);
    CatalogDisplayCandidate first("small");
    first.Displays.emplace_back(CatalogDisplay("title", "100 gems"));
    CatalogDisplayCandidate second("large");
    second.Displays.emplace_back(CatalogDisplay("title", "Heap"));
    second.Displays.emplace_back(CatalogDisplay("icon", std::nullopt));
    product.DisplayCandidates.emplace_back(first);
    product.DisplayCandidates.emplace_back(second);
    CatalogPriceCandidate price("coins", CatalogPriceType::RUVO_CATALOG_PRICE_TYPE_INTERNAL, CatalogExternalPrice("sku.gems"));
    price.InternalPrices.emplace_back(CatalogInternalPrice(1, "{}", 500));
    price.InternalPrices.emplace_back(CatalogInternalPrice(2, std::nullopt, 4000000000u));
    product.PriceCandidates.emplace_back(price);
    CatalogContentsCandidate contents("default");
    contents.Contents.emplace_back(CatalogContent(10, "a", 1));
    contents.Contents.emplace_back(CatalogContent(11, "b", 2));
    contents.Contents.emplace_back(CatalogContent(12, "c", 3));
    product.ContentsCandidates.emplace_back(contents);
    product.Metadata.emplace_back(CatalogMetadata("tag", "sale"));
    product.Metadata.emplace_back(CatalogMetadata("rank", "1"));
    return product;
}

// Each list is written as its array of structs, then the nested lists of those structs, before the
// next list starts. From the 88 byte product: 2 display candidates of 24 reach 136, 3 displays of
// 16 reach 184, a price candidate of 40 reaches 224, 2 prices of 24 reach 272, a contents
// candidate of 24 reaches 296, 3 contents of 24 reach 368, and 2 metadata entries of 16 end at
// 400.
TEST(CatalogProductLayout, AFullProductFillsFourHundredBytesInDepthFirstListOrder) {
    const CatalogProduct product = FullProduct();
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = product.MarshalingAllocMemory(allocator);
    ASSERT_EQ(allocator.BufferSize(), 400);
    const auto* native = static_cast<const Marshaling_C_API_CatalogProduct*>(ToPointer(buffer));
    EXPECT_EQ(At(native->displayCandidates), buffer + 88);
    EXPECT_EQ(native->displayCandidatesCount, 2);
    EXPECT_EQ(At(native->displayCandidates[0].displays), buffer + 136);
    EXPECT_EQ(native->displayCandidates[0].displaysCount, 1);
    EXPECT_EQ(At(native->displayCandidates[1].displays), buffer + 152);
    EXPECT_EQ(native->displayCandidates[1].displaysCount, 2);
    EXPECT_EQ(At(native->priceCandidates), buffer + 184);
    EXPECT_EQ(At(native->priceCandidates[0].internalPrices), buffer + 224);
    EXPECT_EQ(native->priceCandidates[0].internalPricesCount, 2);
    EXPECT_STREQ(native->priceCandidates[0].externalPrice.sku, "sku.gems");
    // 4000000000 lies above 2147483647, so a signed 32-bit amount would come back negative here.
    EXPECT_EQ(native->priceCandidates[0].internalPrices[1].amount, 4000000000u);
    EXPECT_EQ(At(native->contentsCandidates), buffer + 272);
    EXPECT_EQ(At(native->contentsCandidates[0].contents), buffer + 296);
    EXPECT_EQ(native->contentsCandidates[0].contentsCount, 3);
    EXPECT_EQ(At(native->metadata), buffer + 368);
    EXPECT_EQ(native->metadataCount, 2);
    EXPECT_STREQ(native->metadata[1].key, "rank");
    EXPECT_STREQ(native->productId, "gems-100");
    EXPECT_EQ(native->visibilityState, 1);
    const auto* bytes = static_cast<const unsigned char*>(ToPointer(buffer));
    EXPECT_EQ(bytes[84], 1);
    EXPECT_EQ(bytes[85] | bytes[86] | bytes[87], 0);
    // Each gap is the four bytes between a 32-bit count and the next pointer, which has to start
    // at a multiple of 8. They must be written as zero rather than left with old memory.
    for (const int gap : {20, 36, 52, 68}) {
        EXPECT_EQ(bytes[gap] | bytes[gap + 1] | bytes[gap + 2] | bytes[gap + 3], 0) << gap;
    }
}

// Emptiness is told by the count and not by a null pointer. With nothing written behind the 88
// byte struct, the write position never moves, so all four list pointers hold the same address,
// one past the struct.
TEST(CatalogProductLayout, EmptyListsPointWhereTheNextSectionWouldBegin) {
    const CatalogProduct product(std::nullopt, std::nullopt, CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_UNINITIALIZED, false);
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = product.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 88);
    const auto* native = static_cast<const Marshaling_C_API_CatalogProduct*>(ToPointer(buffer));
    EXPECT_EQ(native->productId, nullptr);
    for (const void* list : {static_cast<const void*>(native->displayCandidates), static_cast<const void*>(native->priceCandidates),
                             static_cast<const void*>(native->contentsCandidates), static_cast<const void*>(native->metadata)}) {
        EXPECT_EQ(At(list), buffer + 88);
    }
    EXPECT_EQ(native->displayCandidatesCount + native->priceCandidatesCount + native->contentsCandidatesCount +
                  native->metadataCount,
              0);
    EXPECT_EQ(static_cast<const unsigned char*>(ToPointer(buffer))[84], 0);
}

// The middle entry is absent, so "q" moves up to index 1 and the buffer takes 88 + 2 * 16 = 120
// bytes. Native indexes therefore need not match indexes in the record's list.
TEST(CatalogProductLayout, NullElementsTakeNoSlotAndAreNotCounted) {
    CatalogProduct product("p", "v", CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_ACTIVE, false);
    product.Metadata.emplace_back(CatalogMetadata("p", "1"));
    product.Metadata.emplace_back(std::nullopt);
    product.Metadata.emplace_back(CatalogMetadata("q", "2"));
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = product.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 88 + 2 * 16);
    const auto* native = static_cast<const Marshaling_C_API_CatalogProduct*>(ToPointer(buffer));
    ASSERT_EQ(native->metadataCount, 2);
    EXPECT_STREQ(native->metadata[0].key, "p");
    EXPECT_STREQ(native->metadata[1].key, "q");
}

TEST(CatalogProductLayout, AProductGraphRoundTrips) {
    const CatalogProduct product = FullProduct();
    MultiLevelStructAllocator allocator;
    // This writer returns the top struct by value while its lists go through the allocator, which
    // stays in scope until the read is done.
    const auto native = product.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    const CatalogProduct back = CatalogProduct::MarshalingReader::GetInstanceFromNative(native);
    EXPECT_EQ(back, product);
    EXPECT_TRUE(back.Equals(product));
    EXPECT_EQ(back.GetHashCode(), product.GetHashCode());
    // List equality depends on order: the same two metadata entries swapped make a different
    // product.
    CatalogProduct reordered = product;
    std::swap(reordered.Metadata[0], reordered.Metadata[1]);
    EXPECT_FALSE(reordered == product);
}

// Both 88 byte structs come first so that native code can index them, and the nested lists start
// behind them at 2 * 88 = 176. The first product adds 312 bytes of lists and the second none,
// which gives 488 in total.
TEST(CatalogProductLayout, AnArrayOfProductsIsOneCArrayFollowedByTheirLists) {
    const std::vector<CatalogProduct> products{FullProduct(), CatalogProduct("b", "v", CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_HIDDEN, false)};
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = MarshalingCatalogProductExtension::MarshalingAllocMemory(products, allocator);
    EXPECT_EQ(allocator.BufferSize(), 400 + 88);
    const auto read = CatalogProduct::MarshalingReader::GetArray(buffer, 2);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], products[0]);
    EXPECT_EQ(read[1], products[1]);
    EXPECT_EQ(At(static_cast<const Marshaling_C_API_CatalogProduct*>(ToPointer(buffer))[0].displayCandidates), buffer + 176);
}

// The zeroed struct has null list pointers with counts of 0, which read as empty lists. A flag
// byte of 2 counts as true, and a visibility of 7 keeps its number instead of being rejected or
// mapped to a known state.
TEST(CatalogProductReader, ANonZeroByteIsTrueAndUnknownVisibilityPassesThrough) {
    Marshaling_C_API_CatalogProduct native{};
    native.isBackendDependent = 2;
    native.visibilityState = 7;
    const CatalogProduct product = CatalogProduct::MarshalingReader::GetInstanceFromNative(native);
    EXPECT_TRUE(product.IsBackendDependent);
    EXPECT_EQ(static_cast<int>(product.VisibilityState), 7);
    EXPECT_TRUE(product.DisplayCandidates.empty());
    EXPECT_TRUE(product.Metadata.empty());
    EXPECT_FALSE(CatalogProduct::MarshalingReader::GetInstance(NativeAddress{0}).has_value());
}

TEST(CatalogProductReader, ANegativeMetadataCountFailsAfterTheEarlierLists) {
    Marshaling_C_API_CatalogDisplayCandidate candidate{};
    candidate.displaysCount = -5;  // never reached: the product's display list is read with count 0
    Marshaling_C_API_CatalogProduct native{};
    native.displayCandidates = &candidate;
    native.displayCandidatesCount = 0;
    native.metadataCount = -1;
    try {
        CatalogProduct::MarshalingReader::GetInstanceFromNative(native);
        FAIL() << "no exception";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array metadata length is out of range. Length: -1, max length: 2147483647");
    }
    // The metadata count is still -1, yet the error now names the displays: a candidate's nested
    // list is read together with the candidate, before the reader gets to the metadata.
    native.displayCandidatesCount = 1;
    try {
        CatalogProduct::MarshalingReader::GetInstanceFromNative(native);
        FAIL() << "no exception";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array displays length is out of range. Length: -5, max length: 2147483647");
    }
}

// The external price is embedded in the candidate and has no flag of its own, so the zero pointer
// at offset 32 reads back as a present price whose sku is absent.
TEST(CatalogPriceCandidateLayout, ANullSkuIsWrittenAsZeroAndReadAsAnExternalPriceWithoutSku) {
    CatalogPriceCandidate price("k", CatalogPriceType::RUVO_CATALOG_PRICE_TYPE_EXTERNAL, CatalogExternalPrice());
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = price.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 40);
    // Starts at 1 so that the zero checked below must have come from the buffer.
    std::uint64_t sku = 1;
    std::memcpy(&sku, static_cast<const char*>(ToPointer(buffer)) + 32, sizeof sku);
    EXPECT_EQ(sku, 0u);
    const auto back = CatalogPriceCandidate::MarshalingReader::GetInstance(buffer);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->ExternalPrice.Sku.has_value());
    EXPECT_EQ(*back, price);
}

// One row of the hash table. The hash is computed while the row is built, so the test body only
// compares two numbers; the name labels a failure and, with its spaces replaced, becomes the
// test's name.
struct HashCase {
    const char* name;
    std::int32_t actual;
    std::int32_t expected;
};

class CatalogRecordHash : public ::testing::TestWithParam<HashCase> {};

TEST_P(CatalogRecordHash, MatchesTheFold) { EXPECT_EQ(GetParam().actual, GetParam().expected) << GetParam().name; }

// The rows show which fields take part. Zero content has two numbers and an absent text and folds
// two zeros. The external price result folds its status alone, so an empty list adds no step. The
// group result without a group gives 795, which is 794 with a status of 1 folded in.
INSTANTIATE_TEST_SUITE_P(
    Anchors, CatalogRecordHash,
    ::testing::Values(
        HashCase{"external price without sku", CatalogExternalPrice().GetHashCode(), 2},
        HashCase{"display without key and value", CatalogDisplay().GetHashCode(), 2},
        HashCase{"metadata without key and value", CatalogMetadata().GetHashCode(), 2},
        HashCase{"zero content", CatalogContent(0, std::nullopt, 0).GetHashCode(), kTwoZeroFields},
        HashCase{"zero internal price", CatalogInternalPrice(0, std::nullopt, 0).GetHashCode(), kTwoZeroFields},
        HashCase{"empty product",
                 CatalogProduct(std::nullopt, std::nullopt,
                                CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_UNINITIALIZED, false)
                     .GetHashCode(),
                 kTwoZeroFields},
        HashCase{"zero cache info",
                 CatalogCacheInfo(0, CatalogCacheSource::RUVO_CATALOG_CACHE_SOURCE_UNINITIALIZED).GetHashCode(),
                 kTwoZeroFields},
        HashCase{"group result without group",
                 CatalogGetProductGroupResult(CatalogGetProductGroupStatus::RUVO_CATALOG_GET_PRODUCT_GROUP_CACHE_EMPTY)
                     .GetHashCode(),
                 795},
        HashCase{"external price result with no prices",
                 CatalogGetExternalPricesResult(CatalogGetExternalPricesStatus::RUVO_CATALOG_GET_EXTERNAL_PRICES_UNINITIALIZED)
                     .GetHashCode(),
                 kOneZeroField}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and the
        // names must differ within the suite.
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

TEST(CatalogProductGroupResult, ANullGroupIsSixteenBytesWithAZeroPointer) {
    const CatalogGetProductGroupResult result(CatalogGetProductGroupStatus::RUVO_CATALOG_GET_PRODUCT_GROUP_CACHE_EMPTY);
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = result.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 16);
    EXPECT_EQ(static_cast<const Marshaling_C_API_CatalogGetProductGroupResult*>(ToPointer(buffer))->productGroup, nullptr);
    const auto back = CatalogGetProductGroupResult::MarshalingReader::GetInstance(buffer);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->ProductGroup.has_value());
    EXPECT_EQ(*back, result);
    CatalogGetProductGroupResult withEmptyGroup = result;
    // A group that is present but empty must not equal an absent one, just as their native forms
    // differ in whether the pointer is null.
    withEmptyGroup.ProductGroup = CatalogProductGroup();
    withEmptyGroup.ProductGroup->Metadata = {};
    EXPECT_FALSE(withEmptyGroup == result);
}

// The 16 byte result is followed by its 24 byte group at offset 16 and the group's single 16 byte
// metadata entry at 16 + 24 = 40, which makes 56 bytes.
TEST(CatalogProductGroupResult, AGroupLiesBehindTheResultWithItsMetadataAfterIt) {
    CatalogGetProductGroupResult result(CatalogGetProductGroupStatus::RUVO_CATALOG_GET_PRODUCT_GROUP_OK);
    result.ProductGroup = CatalogProductGroup("v3");
    result.ProductGroup->Metadata.emplace_back(CatalogMetadata("a", "b"));
    MultiLevelStructAllocator allocator;
    const NativeAddress buffer = result.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 16 + 24 + 16);
    const auto* native = static_cast<const Marshaling_C_API_CatalogGetProductGroupResult*>(ToPointer(buffer));
    EXPECT_EQ(At(native->productGroup), buffer + 16);
    EXPECT_EQ(At(native->productGroup->metadata), buffer + 40);
    EXPECT_EQ(*CatalogGetProductGroupResult::MarshalingReader::GetInstance(buffer), result);
}

TEST(CatalogResultRecords, EveryResultRoundTrips) {
    CatalogGetProductsResult products(CatalogGetProductsStatus::RUVO_CATALOG_GET_PRODUCTS_OK);
    products.Products.emplace_back(FullProduct());
    products.Products.emplace_back(CatalogProduct("second", std::nullopt, CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_INACTIVE, false));
    MultiLevelStructAllocator a1;
    EXPECT_EQ(*CatalogGetProductsResult::MarshalingReader::GetInstance(products.MarshalingAllocMemory(a1)), products);
    EXPECT_EQ(a1.BufferSize(), 24 + 400 + 88);

    CatalogGetExternalPricesResult prices(CatalogGetExternalPricesStatus::RUVO_CATALOG_GET_EXTERNAL_PRICES_OK);
    prices.ExternalPrices.emplace_back(CatalogExternalPrice("a"));
    // A price without a sku is still a present element, so it keeps its slot and comes back,
    // unlike an absent list element.
    prices.ExternalPrices.emplace_back(CatalogExternalPrice());
    MultiLevelStructAllocator a2;
    EXPECT_EQ(*CatalogGetExternalPricesResult::MarshalingReader::GetInstance(prices.MarshalingAllocMemory(a2)), prices);

    CatalogResolvedProduct resolved("r", "v", CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_ACTIVE,
                                    CatalogResolvedProductStatus::RUVO_CATALOG_RESOLVED_PRODUCT_OK,
                                    CatalogPriceType::RUVO_CATALOG_PRICE_TYPE_EXTERNAL, CatalogExternalPrice("sku"));
    resolved.Displays.emplace_back(CatalogDisplay("t", "x"));
    resolved.InternalPrices.emplace_back(CatalogInternalPrice(3, "p", 9));
    resolved.Contents.emplace_back(CatalogContent(4, std::nullopt, 1));
    resolved.Metadata.emplace_back(CatalogMetadata("m", "n"));
    MultiLevelStructAllocator a3;
    const NativeAddress buffer = resolved.MarshalingAllocMemory(a3);
    // The 96 byte struct is followed by one display of 16, one internal price of 24, one content
    // of 24 and one metadata entry of 16, 176 bytes together.
    EXPECT_EQ(a3.BufferSize(), 96 + 16 + 24 + 24 + 16);
    const auto* native = static_cast<const Marshaling_C_API_CatalogResolvedProduct*>(ToPointer(buffer));
    EXPECT_STREQ(native->externalPrice.sku, "sku");
    EXPECT_EQ(native->priceType, 2);
    EXPECT_EQ(CatalogResolvedProduct::MarshalingReader::GetArray(buffer, 1).at(0), resolved);

    const CatalogCacheInfo cache(1700000000, CatalogCacheSource::RUVO_CATALOG_CACHE_SOURCE_BACKEND);
    MultiLevelStructAllocator a4;
    const auto cacheNative = cache.MarshalingWriter().AllocAndMarshalToCApiStruct(a4);
    EXPECT_EQ(cacheNative.timestamp, 1700000000);
    EXPECT_EQ(CatalogCacheInfo::MarshalingReader::GetInstanceFromNative(cacheNative), cache);
}

TEST(CatalogResultRecords, ANullResultAddressReadsAsNoResult) {
    EXPECT_FALSE(CatalogGetProductsResult::MarshalingReader::GetInstance(NativeAddress{0}).has_value());
    EXPECT_FALSE(CatalogGetProductGroupResult::MarshalingReader::GetInstance(NativeAddress{0}).has_value());
    EXPECT_FALSE(CatalogGetExternalPricesResult::MarshalingReader::GetInstance(NativeAddress{0}).has_value());
    EXPECT_TRUE(CatalogResolvedProduct::MarshalingReader::GetArray(NativeAddress{0}, 0).empty());
}

TEST(CatalogResultRecords, ANegativeCountNamesItsList) {
    Marshaling_C_API_CatalogGetProductsResult products{};
    products.productsCount = -1;
    // EXPECT_THROW checks the type but swallows the exception, so the text is compared inside and
    // the exception is thrown on. Without the rethrow the outer check would see nothing thrown.
    EXPECT_THROW(
        {
            try {
                CatalogGetProductsResult::MarshalingReader::GetInstanceFromNative(products);
            } catch (const Runtime::IndexOutOfRangeException& error) {
                EXPECT_STREQ(error.what(), "Array products length is out of range. Length: -1, max length: 2147483647");
                throw;
            }
        },
        Runtime::IndexOutOfRangeException);
    Marshaling_C_API_CatalogResolvedProduct resolved{};
    resolved.metadataCount = -3;
    EXPECT_THROW(CatalogResolvedProduct::MarshalingReader::GetInstanceFromNative(resolved), Runtime::IndexOutOfRangeException);
    resolved.metadataCount = 0;
    const CatalogResolvedProduct empty = CatalogResolvedProduct::MarshalingReader::GetInstanceFromNative(resolved);
    EXPECT_FALSE(empty.ExternalPrice.Sku.has_value());
    EXPECT_TRUE(empty.Contents.empty());
}

TEST(CatalogProviderGetDataResponse, TheValueIsAHeapCopyTheReceiverFrees) {
    const CatalogProviderGetDataResponse response{CatalogProviderValueType::RUVO_CATALOG_PROVIDER_VALUE_TYPE_INT, "42"};
    const auto native = response.ToNative();
    EXPECT_EQ(native.valueType, 2);
    ASSERT_NE(native.value, nullptr);
    EXPECT_STREQ(native.value, "42");
    // The copy is released with std::free, so ToNative has to allocate it with the malloc family
    // and not with new. The cast is needed because the native field is const.
    std::free(const_cast<char*>(native.value));
    EXPECT_EQ(CatalogProviderGetDataResponse{}.ToNative().value, nullptr);
}

}  // namespace
