/*
 * Converts the catalogue product records between their C++ form and the flat C API structs, in
 * both directions, and computes their hash codes. Going out, CreateNative fills one fixed-size
 * struct, with text and lists represented by whatever the shared MultiLevelStructAllocator
 * supplies for them, while CalculateLists and CopyLists hand that same allocator the record's
 * lists in matching order. Coming in, FromNative builds the record from its scalar fields first
 * and then assigns the lists read from pointer and count pairs. Price candidates differ in that
 * they also carry a nested external price inside their own struct.
 */
#include "Vesk/RUVO/Catalog/Data/CatalogProductRecords.hpp"

#include <cstddef>

#include "ruvo_catalog.h"

namespace Vesk::RUVO::Catalog::Data {

using ModuleApiBase::Marshaling::RecordHash;

// These checks pin the struct layout at compile time, so a changed field in the C header stops the
// build instead of shifting data at run time. The numbers assume eight-byte pointers, so a 32-bit
// build does not pass them.
static_assert(sizeof(Marshaling_C_API_CatalogDisplay) == 16);
static_assert(sizeof(Marshaling_C_API_CatalogMetadata) == 16);
static_assert(sizeof(Marshaling_C_API_CatalogExternalPrice) == 8);
static_assert(sizeof(Marshaling_C_API_CatalogInternalPrice) == 24);
static_assert(offsetof(Marshaling_C_API_CatalogInternalPrice, amount) == 16);
static_assert(sizeof(Marshaling_C_API_CatalogContent) == 24);
static_assert(sizeof(Marshaling_C_API_CatalogDisplayCandidate) == 24);
static_assert(sizeof(Marshaling_C_API_CatalogContentsCandidate) == 24);
static_assert(sizeof(Marshaling_C_API_CatalogPriceCandidate) == 40);
static_assert(offsetof(Marshaling_C_API_CatalogPriceCandidate, internalPricesCount) == 24);
// The external price is embedded by value as the last member: it starts at 32 and takes 8 bytes,
// which gives the total of 40 checked above. The count at 24 is followed by padding up to 32,
// because the embedded struct needs eight-byte alignment.
static_assert(offsetof(Marshaling_C_API_CatalogPriceCandidate, externalPrice) == 32);
static_assert(sizeof(Marshaling_C_API_CatalogProduct) == 88);
static_assert(offsetof(Marshaling_C_API_CatalogProduct, metadataCount) == 80);
// The flag sits directly behind the four-byte metadataCount, 80 + 4 = 84, so the two share the
// final eight bytes of the 88-byte struct.
static_assert(offsetof(Marshaling_C_API_CatalogProduct, isBackendDependent) == 84);

// ---- CatalogExternalPrice ----

std::int32_t CatalogExternalPrice::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Sku);
    return hash.Value();
}

CatalogExternalPrice::Native CatalogExternalPrice::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The struct has room for eight bytes only, so it holds a reference to the text obtained
    // through the allocator and not the characters themselves.
    native.sku = Lists::Text(allocator, Sku);
    return native;
}

CatalogExternalPrice CatalogExternalPrice::FromNative(const Native& native) {
    return CatalogExternalPrice(Lists::TextAt(native.sku));
}

// ---- CatalogDisplayCandidate ----

std::int32_t CatalogDisplayCandidate::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Key);
    Lists::HashNullAsZero(hash, Displays);
    return hash.Value();
}

CatalogDisplayCandidate::Native CatalogDisplayCandidate::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.key = Lists::Text(allocator, Key);
    // A list crosses the boundary as two fields, an address and a count. Both must be taken from
    // the same list, or a reader would walk the wrong number of elements.
    native.displays = Lists::Address(allocator, Displays);
    native.displaysCount = Lists::WrittenCount(Displays, "displays");
    return native;
}

void CatalogDisplayCandidate::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, Displays);
}

void CatalogDisplayCandidate::CopyLists(MultiLevelStructAllocator& allocator) const { Lists::Copy(allocator, Displays); }

CatalogDisplayCandidate CatalogDisplayCandidate::FromNative(const Native& native) {
    CatalogDisplayCandidate record(Lists::TextAt(native.key));
    // The string passed along is the native field's name, the same one CreateNative gives to
    // WrittenCount, so both directions refer to the list identically. Keep the two in step when
    // renaming.
    record.Displays = Lists::Read<CatalogDisplay>(native.displays, native.displaysCount, "displays");
    return record;
}

// ---- CatalogContentsCandidate ----

std::int32_t CatalogContentsCandidate::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Key);
    Lists::HashNullAsZero(hash, Contents);
    return hash.Value();
}

CatalogContentsCandidate::Native CatalogContentsCandidate::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.key = Lists::Text(allocator, Key);
    native.contents = Lists::Address(allocator, Contents);
    native.contentsCount = Lists::WrittenCount(Contents, "contents");
    return native;
}

void CatalogContentsCandidate::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, Contents);
}

void CatalogContentsCandidate::CopyLists(MultiLevelStructAllocator& allocator) const { Lists::Copy(allocator, Contents); }

CatalogContentsCandidate CatalogContentsCandidate::FromNative(const Native& native) {
    // Only the key goes through the constructor; the list is assigned afterwards from its pointer
    // and count.
    CatalogContentsCandidate record(Lists::TextAt(native.key));
    record.Contents = Lists::Read<CatalogContent>(native.contents, native.contentsCount, "contents");
    return record;
}

// ---- CatalogPriceCandidate ----

std::int32_t CatalogPriceCandidate::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Key);
    hash.Add(static_cast<std::int32_t>(PriceType));
    // The nested price enters as its own finished hash, so a field added to
    // CatalogExternalPrice::GetHashCode is picked up here without a change.
    hash.Add(ExternalPrice.GetHashCode());
    Lists::HashNullAsZero(hash, InternalPrices);
    return hash.Value();
}

CatalogPriceCandidate::Native CatalogPriceCandidate::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.key = Lists::Text(allocator, Key);
    native.priceType = static_cast<std::int32_t>(PriceType);
    // CreateNativeBase yields the nested struct itself, which is stored inline. No separate
    // address is looked up for it, unlike the internal prices below, which live outside this
    // struct.
    native.externalPrice = ExternalPrice.MarshalingWriter().CreateNativeBase(allocator);
    native.internalPrices = Lists::Address(allocator, InternalPrices);
    native.internalPricesCount = Lists::WrittenCount(InternalPrices, "internalPrices");
    return native;
}

void CatalogPriceCandidate::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, InternalPrices);
}

void CatalogPriceCandidate::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, InternalPrices);
    ExternalPrice.MarshalingWriter().CopyPointees(allocator);
}

CatalogPriceCandidate CatalogPriceCandidate::FromNative(const Native& native) {
    // The price type is cast without a range check, so a number with no named enumerator is
    // carried into the record and not rejected here. The embedded external price needs no null
    // test because it is part of the struct.
    CatalogPriceCandidate record(Lists::TextAt(native.key), static_cast<CatalogPriceType>(native.priceType),
                                 CatalogExternalPrice::FromNative(native.externalPrice));
    record.InternalPrices =
        Lists::Read<CatalogInternalPrice>(native.internalPrices, native.internalPricesCount, "internalPrices");
    return record;
}

// ---- CatalogProduct ----

std::int32_t CatalogProduct::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(ProductId);
    hash.Add(CatalogVersion);
    hash.Add(static_cast<std::int32_t>(VisibilityState));
    hash.Add(RecordHash::Of(IsBackendDependent));
    Lists::HashNullAsZero(hash, DisplayCandidates);
    Lists::HashNullAsZero(hash, PriceCandidates);
    Lists::HashNullAsZero(hash, ContentsCandidates);
    Lists::HashNullAsZero(hash, Metadata);
    return hash.Value();
}

CatalogProduct::Native CatalogProduct::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.productId = Lists::Text(allocator, ProductId);
    native.catalogVersion = Lists::Text(allocator, CatalogVersion);
    native.visibilityState = static_cast<std::int32_t>(VisibilityState);
    // The flag is normalised to 1 or 0 on the way out, while FromNative accepts any non-zero
    // number as true. An incoming 2 therefore becomes true and would be written back as 1.
    native.isBackendDependent = IsBackendDependent ? 1 : 0;
    native.displayCandidates = Lists::Address(allocator, DisplayCandidates);
    native.displayCandidatesCount = Lists::WrittenCount(DisplayCandidates, "displayCandidates");
    native.priceCandidates = Lists::Address(allocator, PriceCandidates);
    native.priceCandidatesCount = Lists::WrittenCount(PriceCandidates, "priceCandidates");
    native.contentsCandidates = Lists::Address(allocator, ContentsCandidates);
    native.contentsCandidatesCount = Lists::WrittenCount(ContentsCandidates, "contentsCandidates");
    native.metadata = Lists::Address(allocator, Metadata);
    native.metadataCount = Lists::WrittenCount(Metadata, "metadata");
    return native;
}

void CatalogProduct::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // The order here matches CopyLists below: displays, prices, contents, metadata. A list added
    // to the record has to appear in both methods, and in CreateNative and FromNative, to make the
    // full round trip.
    Lists::Calculate(allocator, DisplayCandidates);
    Lists::Calculate(allocator, PriceCandidates);
    Lists::Calculate(allocator, ContentsCandidates);
    Lists::Calculate(allocator, Metadata);
}

void CatalogProduct::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, DisplayCandidates);
    Lists::Copy(allocator, PriceCandidates);
    Lists::Copy(allocator, ContentsCandidates);
    Lists::Copy(allocator, Metadata);
}

CatalogProduct CatalogProduct::FromNative(const Native& native) {
    CatalogProduct record(Lists::TextAt(native.productId), Lists::TextAt(native.catalogVersion),
                          static_cast<CatalogProductVisibilityState>(native.visibilityState),
                          native.isBackendDependent != 0);
    // Each candidate type has lists of its own, so reading a product goes several levels deep:
    // product, then candidate, then the displays, internal prices or contents inside it. Metadata
    // has no candidate level in between.
    record.DisplayCandidates = Lists::Read<CatalogDisplayCandidate>(native.displayCandidates,
                                                                     native.displayCandidatesCount, "displayCandidates");
    record.PriceCandidates =
        Lists::Read<CatalogPriceCandidate>(native.priceCandidates, native.priceCandidatesCount, "priceCandidates");
    record.ContentsCandidates = Lists::Read<CatalogContentsCandidate>(
        native.contentsCandidates, native.contentsCandidatesCount, "contentsCandidates");
    record.Metadata = Lists::Read<CatalogMetadata>(native.metadata, native.metadataCount, "metadata");
    return record;
}

}  // namespace Vesk::RUVO::Catalog::Data
