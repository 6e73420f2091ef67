/*
 * Translates the results of catalogue queries, along with cache details and a provider's reply,
 * between C++ records and C API structs. Most records follow one pattern: CalculateLists and
 * CopyLists pass their lists to a MultiLevelStructAllocator, CreateNative fills the struct with
 * addresses from that allocator, and FromNative rebuilds the record from such a struct. The
 * product group result departs from it, since it points to a single optional record and uses null
 * for its absence. The provider reply uses no allocator at all: it copies its text into a malloc
 * buffer that leaves with the struct.
 */
#include "Vesk/RUVO/Catalog/Data/CatalogResultRecords.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ruvo_catalog.h"

namespace Vesk::RUVO::Catalog::Data {

using ModuleApiBase::Marshaling::RecordHash;

// As with the product records, the build fails if the C header's layout moves away from what the
// conversions below were written against.
static_assert(sizeof(Marshaling_C_API_CatalogCacheInfo) == 16);
static_assert(sizeof(Marshaling_C_API_CatalogGetExternalPricesResult) == 24);
static_assert(sizeof(Marshaling_C_API_CatalogProductGroup) == 24);
// A four-byte status, four bytes of padding and an eight-byte pointer make 16. The group is
// therefore referenced and not embedded, which is what allows it to be null.
static_assert(sizeof(Marshaling_C_API_CatalogGetProductGroupResult) == 16);
static_assert(sizeof(Marshaling_C_API_CatalogGetProductsResult) == 24);
static_assert(sizeof(Marshaling_C_API_CatalogResolvedProduct) == 96);
static_assert(offsetof(Marshaling_C_API_CatalogResolvedProduct, priceType) == 36);
// The embedded external price occupies bytes 56 to 63. It has the same eight-byte layout as the
// standalone struct, so CatalogExternalPrice::FromNative can read it in place.
static_assert(offsetof(Marshaling_C_API_CatalogResolvedProduct, externalPrice) == 56);
static_assert(offsetof(Marshaling_C_API_CatalogResolvedProduct, metadataCount) == 88);
static_assert(sizeof(Marshaling_C_API_CatalogProviderGetDataResponse) == 16);

// ---- CatalogCacheInfo ----

std::int32_t CatalogCacheInfo::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(Timestamp));
    hash.Add(static_cast<std::int32_t>(Source));
    return hash.Value();
}

// The allocator parameter is unnamed because both fields are plain values stored in the struct
// itself; there is no text or list that needs an address.
CatalogCacheInfo::Native CatalogCacheInfo::CreateNative(MultiLevelStructAllocator&) const {
    Native native{};
    native.timestamp = Timestamp;
    native.source = static_cast<std::int32_t>(Source);
    return native;
}

CatalogCacheInfo CatalogCacheInfo::FromNative(const Native& native) {
    return CatalogCacheInfo(native.timestamp, static_cast<CatalogCacheSource>(native.source));
}

// ---- CatalogGetExternalPricesResult ----

std::int32_t CatalogGetExternalPricesResult::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    Lists::HashNullAsZero(hash, ExternalPrices);
    return hash.Value();
}

CatalogGetExternalPricesResult::Native CatalogGetExternalPricesResult::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    native.externalPrices = Lists::Address(allocator, ExternalPrices);
    native.externalPricesCount = Lists::WrittenCount(ExternalPrices, "externalPrices");
    return native;
}

void CatalogGetExternalPricesResult::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, ExternalPrices);
}

void CatalogGetExternalPricesResult::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, ExternalPrices);
}

CatalogGetExternalPricesResult CatalogGetExternalPricesResult::FromNative(const Native& native) {
    // The status is converted without a range check, and the list is read whatever the status
    // says. A result with a failure status can thus still carry prices.
    CatalogGetExternalPricesResult record(static_cast<CatalogGetExternalPricesStatus>(native.status));
    record.ExternalPrices =
        Lists::Read<CatalogExternalPrice>(native.externalPrices, native.externalPricesCount, "externalPrices");
    return record;
}

// ---- CatalogProductGroup ----

std::int32_t CatalogProductGroup::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(CatalogVersion);
    Lists::HashNullAsZero(hash, Metadata);
    return hash.Value();
}

CatalogProductGroup::Native CatalogProductGroup::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The version text and the metadata address both come from the allocator, so the filled struct
    // is usable only as long as the memory behind that allocator is.
    native.catalogVersion = Lists::Text(allocator, CatalogVersion);
    native.metadata = Lists::Address(allocator, Metadata);
    native.metadataCount = Lists::WrittenCount(Metadata, "metadata");
    return native;
}

void CatalogProductGroup::CalculateLists(MultiLevelStructAllocator& allocator) const { Lists::Calculate(allocator, Metadata); }

void CatalogProductGroup::CopyLists(MultiLevelStructAllocator& allocator) const { Lists::Copy(allocator, Metadata); }

CatalogProductGroup CatalogProductGroup::FromNative(const Native& native) {
    CatalogProductGroup record(Lists::TextAt(native.catalogVersion));
    record.Metadata = Lists::Read<CatalogMetadata>(native.metadata, native.metadataCount, "metadata");
    return record;
}

// ---- CatalogGetProductGroupResult ----

std::int32_t CatalogGetProductGroupResult::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    // An absent group adds nothing to the hash, which then depends on the status alone. The test
    // is also required before the dereference, since the optional may be empty.
    if (ProductGroup) {
        hash.Add(ProductGroup->GetHashCode());
    }
    return hash.Value();
}

CatalogGetProductGroupResult::Native CatalogGetProductGroupResult::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    // The lookup uses the address of the group stored inside this record's optional. A copy of the
    // record holds its group at another address, so the sizing, filling and copying steps should
    // all work on the same, unmoved record. The allocator's address comes back untyped and needs
    // the cast, and an empty optional gives a null pointer, which FromNative reads as no group.
    native.productGroup = ProductGroup ? static_cast<Marshaling_C_API_CatalogProductGroup*>(
                                             ModuleApiBase::Marshaling::ToPointer(allocator.GetAddress(&*ProductGroup)))
                                       : nullptr;
    return native;
}

// The group's own section, then its metadata array, right behind the result.
void CatalogGetProductGroupResult::CalculateLists(MultiLevelStructAllocator& allocator) const {
    if (ProductGroup) {
        // The group is a record of its own behind a pointer, so it goes through its writer as a
        // whole. Calling only its CalculateLists would cover the metadata but leave out the group
        // struct.
        ProductGroup->MarshalingWriter().CalculateMemory(allocator, true);
    }
}

void CatalogGetProductGroupResult::CopyLists(MultiLevelStructAllocator& allocator) const {
    // This condition must stay the same as in CalculateLists and CreateNative, so that a group is
    // sized, addressed and copied together or not at all.
    if (ProductGroup) {
        ProductGroup->MarshalingWriter().CopyMemory(allocator);
    }
}

CatalogGetProductGroupResult CatalogGetProductGroupResult::FromNative(const Native& native) {
    CatalogGetProductGroupResult record(static_cast<CatalogGetProductGroupStatus>(native.status));
    // A null pointer leaves the optional empty. A non-null pointer gives a group even when its
    // metadata is empty, so "no group" and "a group without metadata" stay distinct.
    if (native.productGroup != nullptr) {
        record.ProductGroup = CatalogProductGroup::FromNative(*native.productGroup);
    }
    return record;
}

// ---- CatalogGetProductsResult ----

std::int32_t CatalogGetProductsResult::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    Lists::HashNullAsZero(hash, Products);
    return hash.Value();
}

CatalogGetProductsResult::Native CatalogGetProductsResult::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    native.products = Lists::Address(allocator, Products);
    native.productsCount = Lists::WrittenCount(Products, "products");
    return native;
}

void CatalogGetProductsResult::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Only the direct list is named here. The candidates and metadata within each product are
    // described by CatalogProduct::CalculateLists, so a new product list needs no change in this
    // record.
    Lists::Calculate(allocator, Products);
}

void CatalogGetProductsResult::CopyLists(MultiLevelStructAllocator& allocator) const { Lists::Copy(allocator, Products); }

CatalogGetProductsResult CatalogGetProductsResult::FromNative(const Native& native) {
    CatalogGetProductsResult record(static_cast<CatalogGetProductsStatus>(native.status));
    record.Products = Lists::Read<CatalogProduct>(native.products, native.productsCount, "products");
    return record;
}

// ---- CatalogResolvedProduct ----

std::int32_t CatalogResolvedProduct::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(ProductId);
    hash.Add(CatalogVersion);
    hash.Add(static_cast<std::int32_t>(VisibilityState));
    hash.Add(static_cast<std::int32_t>(ProductsStatus));
    hash.Add(static_cast<std::int32_t>(PriceType));
    hash.Add(ExternalPrice.GetHashCode());
    Lists::HashNullAsZero(hash, Displays);
    Lists::HashNullAsZero(hash, InternalPrices);
    Lists::HashNullAsZero(hash, Contents);
    Lists::HashNullAsZero(hash, Metadata);
    return hash.Value();
}

CatalogResolvedProduct::Native CatalogResolvedProduct::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.productId = Lists::Text(allocator, ProductId);
    native.catalogVersion = Lists::Text(allocator, CatalogVersion);
    native.visibilityState = static_cast<std::int32_t>(VisibilityState);
    native.productsStatus = static_cast<std::int32_t>(ProductsStatus);
    native.priceType = static_cast<std::int32_t>(PriceType);
    // The price is built by value into this struct, as in CatalogPriceCandidate, so its text
    // reference sits directly among the product's own fields.
    native.externalPrice = ExternalPrice.MarshalingWriter().CreateNativeBase(allocator);
    // Unlike CatalogProduct, this record holds displays, internal prices and contents directly,
    // with no candidate level or key around them.
    native.displays = Lists::Address(allocator, Displays);
    native.displaysCount = Lists::WrittenCount(Displays, "displays");
    native.internalPrices = Lists::Address(allocator, InternalPrices);
    native.internalPricesCount = Lists::WrittenCount(InternalPrices, "internalPrices");
    native.contents = Lists::Address(allocator, Contents);
    native.contentsCount = Lists::WrittenCount(Contents, "contents");
    native.metadata = Lists::Address(allocator, Metadata);
    native.metadataCount = Lists::WrittenCount(Metadata, "metadata");
    return native;
}

void CatalogResolvedProduct::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, Displays);
    Lists::Calculate(allocator, InternalPrices);
    Lists::Calculate(allocator, Contents);
    Lists::Calculate(allocator, Metadata);
}

void CatalogResolvedProduct::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Displays);
    Lists::Copy(allocator, InternalPrices);
    Lists::Copy(allocator, Contents);
    Lists::Copy(allocator, Metadata);
}

CatalogResolvedProduct CatalogResolvedProduct::FromNative(const Native& native) {
    // The constructor takes the scalars in a fixed order: the two texts, visibility, products
    // status, price type, external price. The casts to distinct enum types help the compiler catch
    // swapped arguments.
    CatalogResolvedProduct record(Lists::TextAt(native.productId), Lists::TextAt(native.catalogVersion),
                                  static_cast<CatalogProductVisibilityState>(native.visibilityState),
                                  static_cast<CatalogResolvedProductStatus>(native.productsStatus),
                                  static_cast<CatalogPriceType>(native.priceType),
                                  CatalogExternalPrice::FromNative(native.externalPrice));
    record.Displays = Lists::Read<CatalogDisplay>(native.displays, native.displaysCount, "displays");
    record.InternalPrices =
        Lists::Read<CatalogInternalPrice>(native.internalPrices, native.internalPricesCount, "internalPrices");
    record.Contents = Lists::Read<CatalogContent>(native.contents, native.contentsCount, "contents");
    record.Metadata = Lists::Read<CatalogMetadata>(native.metadata, native.metadataCount, "metadata");
    return record;
}

// ---- CatalogProviderGetDataResponse ----

Marshaling_C_API_CatalogProviderGetDataResponse CatalogProviderGetDataResponse::ToNative() const {
    // The braces start every member at zero or null, so a reply without a value goes out with a
    // null pointer.
    Marshaling_C_API_CatalogProviderGetDataResponse native{};
    native.valueType = static_cast<std::int32_t>(valueType);
    if (value) {
        // The extra byte is for the terminator: a three-character text needs four bytes. A present
        // but empty text still gets a one-byte buffer, which keeps it different from the null of
        // an absent value. Since the buffer comes from malloc, whoever ends up owning the struct
        // must release it with free, not delete.
        auto* const copy = static_cast<char*>(std::malloc(value->size() + 1));
        if (copy == nullptr) {
            // Nothing has been allocated yet at this point, so throwing leaks nothing.
            throw std::bad_alloc();
        }
        // Copying size() + 1 bytes from c_str() brings the terminating zero along, so no separate
        // write is needed to end the text.
        std::memcpy(copy, value->c_str(), value->size() + 1);
        native.value = copy;
    }
    return native;
}

}  // namespace Vesk::RUVO::Catalog::Data
