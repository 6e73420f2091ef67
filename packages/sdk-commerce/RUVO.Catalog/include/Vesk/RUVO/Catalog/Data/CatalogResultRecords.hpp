/*
 * Describes the records a game receives from catalog queries and callbacks, together with the one
 * value a provider sends the other way. The results pair a status with their payload and reuse the
 * product file's leaf and product records as list elements. They use the same hooks as those
 * records, so a whole result is read from C memory into an owning C++ copy, and the C result can
 * be released afterwards. The provider's answer stands apart, with a single conversion to its C
 * form.
 */
#pragma once
// What the catalog module hands back: the cache information, the external prices, a
// product group, the products of a group and the resolved products of a resolve; besides
// them the answer a game data provider gives to the library's data request.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Catalog/Data/CatalogProductRecords.hpp"

// The C twins, complete only in the sources.
struct Marshaling_C_API_CatalogCacheInfo;
struct Marshaling_C_API_CatalogGetExternalPricesResult;
struct Marshaling_C_API_CatalogGetProductGroupResult;
struct Marshaling_C_API_CatalogGetProductsResult;
struct Marshaling_C_API_CatalogProductGroup;
struct Marshaling_C_API_CatalogProviderGetDataResponse;
struct Marshaling_C_API_CatalogResolvedProduct;

namespace Vesk::RUVO::Catalog::Data {

// When and from where the catalog data the library holds were obtained. Crosses by value.
class CatalogCacheInfo : public CatalogRecordBase<CatalogCacheInfo, Marshaling_C_API_CatalogCacheInfo> {
public:
    CatalogCacheInfo() = default;
    // Both arguments are needed, so a timestamp is not given without its source.
    CatalogCacheInfo(const std::int64_t timestamp, const CatalogCacheSource source) : Timestamp(timestamp), Source(source) {}

    std::int64_t Timestamp = 0;
    CatalogCacheSource Source = CatalogCacheSource::RUVO_CATALOG_CACHE_SOURCE_UNINITIALIZED;

    // Two infos are equal only when both the time and the source agree; the same timestamp from
    // another source counts as a different state.
    friend bool operator==(const CatalogCacheInfo& a, const CatalogCacheInfo& b) noexcept {
        return a.Timestamp == b.Timestamp && a.Source == b.Source;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Two plain values with no text and no list, so nothing lies outside the struct and both list
    // hooks stay empty.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    // Takes a reference because the C side passes this struct by value, both to the load callbacks
    // and as the return value of the cache query.
    static CatalogCacheInfo FromNative(const Native& native);
};

class CatalogGetExternalPricesResult
    : public CatalogRecordBase<CatalogGetExternalPricesResult, Marshaling_C_API_CatalogGetExternalPricesResult> {
public:
    CatalogGetExternalPricesResult() = default;
    explicit CatalogGetExternalPricesResult(const CatalogGetExternalPricesStatus status) : Status(status) {}

    // Starts as uninitialized, so a result built without a status does not pass for a finished
    // query.
    CatalogGetExternalPricesStatus Status = CatalogGetExternalPricesStatus::RUVO_CATALOG_GET_EXTERNAL_PRICES_UNINITIALIZED;
    // Its elements are prices with a SKU text and no lists, so the graph is one level deep.
    RecordList<CatalogExternalPrice> ExternalPrices;

    friend bool operator==(const CatalogGetExternalPricesResult& a, const CatalogGetExternalPricesResult& b) noexcept {
        return a.ExternalPrices == b.ExternalPrices && a.Status == b.Status;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Only the array of prices lies below the result. The SKU texts belong to the elements' own
    // CreateNative.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogGetExternalPricesResult FromNative(const Native& native);
};

class CatalogProductGroup : public CatalogRecordBase<CatalogProductGroup, Marshaling_C_API_CatalogProductGroup> {
public:
    CatalogProductGroup() = default;
    // Sets the version only; Metadata is filled through the public field.
    explicit CatalogProductGroup(std::optional<std::string> catalogVersion) : CatalogVersion(std::move(catalogVersion)) {}

    std::optional<std::string> CatalogVersion;
    RecordList<CatalogMetadata> Metadata;

    // The version counts as well as the metadata, so two groups with the same entries but
    // different versions are not equal.
    friend bool operator==(const CatalogProductGroup& a, const CatalogProductGroup& b) noexcept {
        return a.Metadata == b.Metadata && a.CatalogVersion == b.CatalogVersion;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogProductGroup FromNative(const Native& native);
};

// The group is held through a pointer to its own section (0 when there is none).
class CatalogGetProductGroupResult
    : public CatalogRecordBase<CatalogGetProductGroupResult, Marshaling_C_API_CatalogGetProductGroupResult> {
public:
    CatalogGetProductGroupResult() = default;
    explicit CatalogGetProductGroupResult(const CatalogGetProductGroupStatus status) : Status(status) {}

    // Starts at OK, unlike the other statuses in this file, which start as uninitialized. OK alone
    // therefore does not show that a group is present; test ProductGroup too.
    CatalogGetProductGroupStatus Status = CatalogGetProductGroupStatus::RUVO_CATALOG_GET_PRODUCT_GROUP_OK;
    // Optional because the C struct can hold a null pointer here. Compare CatalogResolvedProduct,
    // whose external price is embedded and so cannot be absent.
    std::optional<CatalogProductGroup> ProductGroup;

    // Two results without a group are equal when their statuses are, and a result with a group
    // never equals one without.
    friend bool operator==(const CatalogGetProductGroupResult& a, const CatalogGetProductGroupResult& b) noexcept {
        return a.ProductGroup == b.ProductGroup && a.Status == b.Status;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // The part below this struct is a single group and not an array, and that group's metadata
    // array lies below it in turn. Without a group there is nothing to lay out.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogGetProductGroupResult FromNative(const Native& native);
};

class CatalogGetProductsResult
    : public CatalogRecordBase<CatalogGetProductsResult, Marshaling_C_API_CatalogGetProductsResult> {
public:
    CatalogGetProductsResult() = default;
    explicit CatalogGetProductsResult(const CatalogGetProductsStatus status) : Status(status) {}

    CatalogGetProductsStatus Status = CatalogGetProductsStatus::RUVO_CATALOG_GET_PRODUCTS_UNINITIALIZED;
    // Whole products, so this is the deepest graph of the file: result, products, their
    // candidates, and the candidates' own elements.
    RecordList<CatalogProduct> Products;

    friend bool operator==(const CatalogGetProductsResult& a, const CatalogGetProductsResult& b) noexcept {
        return a.Products == b.Products && a.Status == b.Status;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // Has to go down into each product's own lists as well, since products are not leaves.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogGetProductsResult FromNative(const Native& native);
};

// One product as resolved for a data provider: one list each of displays, internal
// prices and contents, one price type and one embedded external price.
class CatalogResolvedProduct
    : public CatalogRecordBase<CatalogResolvedProduct, Marshaling_C_API_CatalogResolvedProduct> {
public:
    CatalogResolvedProduct() = default;
    // Takes the scalar fields and the external price; the four lists are set on the fields
    // afterwards.
    CatalogResolvedProduct(std::optional<std::string> productId, std::optional<std::string> catalogVersion,
                           const CatalogProductVisibilityState visibilityState,
                           const CatalogResolvedProductStatus productsStatus, const CatalogPriceType priceType,
                           CatalogExternalPrice externalPrice)
        : ProductId(std::move(productId)),
          CatalogVersion(std::move(catalogVersion)),
          VisibilityState(visibilityState),
          ProductsStatus(productsStatus),
          PriceType(priceType),
          ExternalPrice(std::move(externalPrice)) {}

    std::optional<std::string> ProductId;
    std::optional<std::string> CatalogVersion;
    CatalogProductVisibilityState VisibilityState = CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_UNINITIALIZED;
    // The outcome for this one product. The resolve callback also gets a status for the request as
    // a whole, so the two have to be read separately.
    CatalogResolvedProductStatus ProductsStatus = CatalogResolvedProductStatus::RUVO_CATALOG_RESOLVED_PRODUCT_UNINITIALIZED;
    CatalogPriceType PriceType = CatalogPriceType::RUVO_CATALOG_PRICE_TYPE_UNINITIALIZED;
    // Held by value, so it is there even when the product has no store price; the Sku inside it
    // may be null.
    CatalogExternalPrice ExternalPrice;
    // The elements of all four lists are leaves. A resolved product holds displays and prices
    // directly, where CatalogProduct holds candidates that contain them.
    RecordList<CatalogDisplay> Displays;
    RecordList<CatalogInternalPrice> InternalPrices;
    RecordList<CatalogContent> Contents;
    RecordList<CatalogMetadata> Metadata;

    // All ten fields take part, the lists before the scalars. Keep GetHashCode to the same set
    // when a field is added.
    friend bool operator==(const CatalogResolvedProduct& a, const CatalogResolvedProduct& b) noexcept {
        return a.Displays == b.Displays && a.InternalPrices == b.InternalPrices && a.Contents == b.Contents &&
               a.Metadata == b.Metadata && a.ProductId == b.ProductId && a.CatalogVersion == b.CatalogVersion &&
               a.VisibilityState == b.VisibilityState && a.ProductsStatus == b.ProductsStatus &&
               a.PriceType == b.PriceType && a.ExternalPrice == b.ExternalPrice;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // One array per list and nothing beneath the arrays, so the graph ends one level below the
    // product.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogResolvedProduct FromNative(const Native& native);
};

// A data provider's answer, returned by value to the library. Not a record: no equality,
// writer or reader.
struct CatalogProviderGetDataResponse {
    // Tells the library how to read the text in value. A default-made answer is marked
    // uninitialized.
    CatalogProviderValueType valueType = CatalogProviderValueType::RUVO_CATALOG_PROVIDER_VALUE_TYPE_UNINITIALIZED;
    // Owned by this object. ToNative copies it, so the answer may be destroyed as soon as the C
    // form exists, which the native entry relies on when it converts a temporary.
    std::optional<std::string> value;

    // The C form: `value` copied into a new malloc'd block the library frees (null stays null).
    Marshaling_C_API_CatalogProviderGetDataResponse ToNative() const;
};

using MarshalingCatalogCacheInfoWriter = RecordWriter<CatalogCacheInfo>;
using MarshalingCatalogGetExternalPricesResultWriter = RecordWriter<CatalogGetExternalPricesResult>;
using MarshalingCatalogProductGroupWriter = RecordWriter<CatalogProductGroup>;
using MarshalingCatalogGetProductGroupResultWriter = RecordWriter<CatalogGetProductGroupResult>;
using MarshalingCatalogGetProductsResultWriter = RecordWriter<CatalogGetProductsResult>;
using MarshalingCatalogResolvedProductWriter = RecordWriter<CatalogResolvedProduct>;

using MarshalingCatalogCacheInfoExtension = RecordArrayExtension<CatalogCacheInfo>;
using MarshalingCatalogGetExternalPricesResultExtension = RecordArrayExtension<CatalogGetExternalPricesResult>;
using MarshalingCatalogProductGroupExtension = RecordArrayExtension<CatalogProductGroup>;
using MarshalingCatalogGetProductGroupResultExtension = RecordArrayExtension<CatalogGetProductGroupResult>;
using MarshalingCatalogGetProductsResultExtension = RecordArrayExtension<CatalogGetProductsResult>;
using MarshalingCatalogResolvedProductExtension = RecordArrayExtension<CatalogResolvedProduct>;

}  // namespace Vesk::RUVO::Catalog::Data
