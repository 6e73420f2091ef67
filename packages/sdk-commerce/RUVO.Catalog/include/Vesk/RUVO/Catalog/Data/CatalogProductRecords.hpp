/*
 * Describes a catalog product as C++ value records and gives the hooks by which the shared record
 * base turns them into C structs and back. CreateNative fills a C struct from the record's own
 * fields, CalculateLists and CopyLists deal with its lists, and FromNative builds an owning record
 * from a C struct. All three writing hooks take the same allocator, which stands for the one
 * buffer a graph is laid out in. Records without lists leave the list hooks empty. Two shapes that
 * occur twice are written once as templates, and the concrete classes inherit them to become
 * distinct types.
 */
#pragma once
// A catalog product as libruvo-catalog describes it: identifier, catalog version,
// visibility, backend dependence and four candidate lists. A product's graph is two
// levels deep and is laid out in one buffer: the product, then each list's array followed
// at once by its elements' arrays, in the order displays, prices, contents, metadata.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Catalog/Data/CatalogEnums.hpp"
#include "Vesk/RUVO/Catalog/Data/CatalogRecord.hpp"

// The C twins, complete only in the sources.
struct Marshaling_C_API_CatalogContent;
// These types may stay incomplete here because the inline template bodies that touch their fields
// are compiled only when they are used. Code that calls CreateNative or FromNative needs the full
// definitions first.
struct Marshaling_C_API_CatalogContentsCandidate;
struct Marshaling_C_API_CatalogDisplay;
struct Marshaling_C_API_CatalogDisplayCandidate;
struct Marshaling_C_API_CatalogExternalPrice;
struct Marshaling_C_API_CatalogInternalPrice;
struct Marshaling_C_API_CatalogMetadata;
struct Marshaling_C_API_CatalogPriceCandidate;
struct Marshaling_C_API_CatalogProduct;

namespace Vesk::RUVO::Catalog::Data {

// A key and value pair; the shape of a display entry and of a metadata entry.
template <typename Derived, typename NativeStruct>
class CatalogKeyValue : public CatalogRecordBase<Derived, NativeStruct> {
public:
    CatalogKeyValue() = default;
    CatalogKeyValue(std::optional<std::string> key, std::optional<std::string> value)
        : Key(std::move(key)), Value(std::move(value)) {}

    // Null and empty are different values: a null Key does not equal an empty one, and both states
    // can be held.
    std::optional<std::string> Key;
    std::optional<std::string> Value;

    // The operands are the base type for one Derived, so two displays compare with each other but
    // a display does not compare with a metadata entry.
    friend bool operator==(const CatalogKeyValue& a, const CatalogKeyValue& b) noexcept {
        return a.Key == b.Key && a.Value == b.Value;
    }
    // Takes in the same two fields that operator== compares, so equal entries hash alike. A field
    // added to one has to be added to the other.
    std::int32_t GetHashCode() const noexcept {
        ModuleApiBase::Marshaling::RecordHash hash;
        hash.Add(Key);
        hash.Add(Value);
        return hash.Value();
    }

    // Returns the fixed-size struct by value, while the texts go through the allocator passed in.
    // The signature names NativeStruct because a name from a dependent base, such as Native, is
    // not found unqualified inside a template; the non-template records below can use Native.
    NativeStruct CreateNative(MultiLevelStructAllocator& allocator) const {
        // Value-initialised, so a field not set below is zero rather than indeterminate.
        NativeStruct native{};
        native.key = Lists::Text(allocator, Key);
        native.value = Lists::Text(allocator, Value);
        return native;
    }
    // An entry has texts but no lists, and its texts are already handled in CreateNative, so
    // neither list hook has anything to do. They exist so that entries offer the same interface as
    // records with lists.
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    // Calls the two-argument constructor on Derived, which is why the concrete classes have to
    // inherit the constructors. The strings are owned by the record, so it does not depend on the
    // C struct afterwards.
    static Derived FromNative(const NativeStruct& native) {
        return Derived(Lists::TextAt(native.key), Lists::TextAt(native.value));
    }
};

class CatalogDisplay : public CatalogKeyValue<CatalogDisplay, Marshaling_C_API_CatalogDisplay> {
public:
    using CatalogKeyValue::CatalogKeyValue;
};

class CatalogMetadata : public CatalogKeyValue<CatalogMetadata, Marshaling_C_API_CatalogMetadata> {
public:
    using CatalogKeyValue::CatalogKeyValue;
};

// The store price, named by its SKU. Embedded by value in the records that hold it.
class CatalogExternalPrice : public CatalogRecordBase<CatalogExternalPrice, Marshaling_C_API_CatalogExternalPrice> {
public:
    CatalogExternalPrice() = default;
    // Explicit, so that a text is not turned into a price by an implicit conversion.
    explicit CatalogExternalPrice(std::optional<std::string> sku) : Sku(std::move(sku)) {}

    std::optional<std::string> Sku;

    friend bool operator==(const CatalogExternalPrice& a, const CatalogExternalPrice& b) noexcept { return a.Sku == b.Sku; }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    // The argument may be a struct embedded in a larger one, as in a price candidate, so it is
    // taken by reference and not as an address to be freed.
    static CatalogExternalPrice FromNative(const Native& native);
};

// An item id, opaque payload text and an amount: the shape of an internal price and of a content.
template <typename Derived, typename NativeStruct>
class CatalogItemAmount : public CatalogRecordBase<Derived, NativeStruct> {
public:
    CatalogItemAmount() = default;
    CatalogItemAmount(const std::uint32_t itemId, std::optional<std::string> payload, const std::uint32_t amount)
        : ItemId(itemId), Payload(std::move(payload)), Amount(amount) {}

    std::uint32_t ItemId = 0;
    std::optional<std::string> Payload;
    std::uint32_t Amount = 0;

    // All three fields count. Item 7, amount 3 with a null payload differs from item 7, amount 3
    // with an empty payload, since an optional without a value never equals one that has a value.
    friend bool operator==(const CatalogItemAmount& a, const CatalogItemAmount& b) noexcept {
        return a.ItemId == b.ItemId && a.Payload == b.Payload && a.Amount == b.Amount;
    }
    // The integers pass through RecordHash::Of before they are added, while the optional text is
    // added as it is. The fields are those of operator==, so equal records hash alike.
    std::int32_t GetHashCode() const noexcept {
        using ModuleApiBase::Marshaling::RecordHash;
        RecordHash hash;
        hash.Add(RecordHash::Of(ItemId));
        hash.Add(Payload);
        hash.Add(RecordHash::Of(Amount));
        return hash.Value();
    }

    NativeStruct CreateNative(MultiLevelStructAllocator& allocator) const {
        NativeStruct native{};
        native.itemId = ItemId;
        native.payload = Lists::Text(allocator, Payload);
        native.amount = Amount;
        return native;
    }
    void CalculateLists(MultiLevelStructAllocator&) const {}
    void CopyLists(MultiLevelStructAllocator&) const {}
    // The arguments follow the constructor's order: id, payload, amount. The id and the amount are
    // both 32-bit unsigned, so swapping them would still compile.
    static Derived FromNative(const NativeStruct& native) {
        return Derived(native.itemId, Lists::TextAt(native.payload), native.amount);
    }
};

// Has the same fields as CatalogContent but is a type of its own, tied to its own C struct, so a
// list of prices cannot be passed where a list of contents is expected.
class CatalogInternalPrice : public CatalogItemAmount<CatalogInternalPrice, Marshaling_C_API_CatalogInternalPrice> {
public:
    using CatalogItemAmount::CatalogItemAmount;
};

class CatalogContent : public CatalogItemAmount<CatalogContent, Marshaling_C_API_CatalogContent> {
public:
    using CatalogItemAmount::CatalogItemAmount;
};

class CatalogDisplayCandidate : public CatalogRecordBase<CatalogDisplayCandidate, Marshaling_C_API_CatalogDisplayCandidate> {
public:
    CatalogDisplayCandidate() = default;
    // Sets the key only. Displays starts as a default RecordList and is filled through the public
    // field.
    explicit CatalogDisplayCandidate(std::optional<std::string> key) : Key(std::move(key)) {}

    std::optional<std::string> Key;
    RecordList<CatalogDisplay> Displays;

    // The lists are compared first, and the key is looked at only when they are equal.
    friend bool operator==(const CatalogDisplayCandidate& a, const CatalogDisplayCandidate& b) noexcept {
        return a.Displays == b.Displays && a.Key == b.Key;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // The list hooks do work here, unlike in the leaf records. The displays have no lists of their
    // own, so the graph ends one level below this record.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogDisplayCandidate FromNative(const Native& native);
};

class CatalogContentsCandidate
    : public CatalogRecordBase<CatalogContentsCandidate, Marshaling_C_API_CatalogContentsCandidate> {
public:
    CatalogContentsCandidate() = default;
    explicit CatalogContentsCandidate(std::optional<std::string> key) : Key(std::move(key)) {}

    std::optional<std::string> Key;
    RecordList<CatalogContent> Contents;

    friend bool operator==(const CatalogContentsCandidate& a, const CatalogContentsCandidate& b) noexcept {
        return a.Contents == b.Contents && a.Key == b.Key;
    }
    std::int32_t GetHashCode() const noexcept;

    // The non-template records use the base's Native, which stands for the C struct named as the
    // second template argument.
    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogContentsCandidate FromNative(const Native& native);
};

// One price alternative. Its external price is always present and embedded in the C
// struct (last, at 32), so it reserves no section of its own.
class CatalogPriceCandidate : public CatalogRecordBase<CatalogPriceCandidate, Marshaling_C_API_CatalogPriceCandidate> {
public:
    CatalogPriceCandidate() = default;
    // The internal prices are not a parameter; they have to be set on the field after
    // construction.
    CatalogPriceCandidate(std::optional<std::string> key, const CatalogPriceType priceType, CatalogExternalPrice externalPrice)
        : Key(std::move(key)), PriceType(priceType), ExternalPrice(std::move(externalPrice)) {}

    std::optional<std::string> Key;
    // Starts as uninitialized, so a price type that was not set can be told from one that was.
    CatalogPriceType PriceType = CatalogPriceType::RUVO_CATALOG_PRICE_TYPE_UNINITIALIZED;
    // Held by value and not as an optional, so the price object itself cannot be missing; a price
    // without a SKU is one whose Sku is null.
    CatalogExternalPrice ExternalPrice;
    RecordList<CatalogInternalPrice> InternalPrices;

    friend bool operator==(const CatalogPriceCandidate& a, const CatalogPriceCandidate& b) noexcept {
        return a.InternalPrices == b.InternalPrices && a.Key == b.Key && a.PriceType == b.PriceType &&
               a.ExternalPrice == b.ExternalPrice;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogPriceCandidate FromNative(const Native& native);
};

class CatalogProduct : public CatalogRecordBase<CatalogProduct, Marshaling_C_API_CatalogProduct> {
public:
    CatalogProduct() = default;
    CatalogProduct(std::optional<std::string> productId, std::optional<std::string> catalogVersion,
                   const CatalogProductVisibilityState visibilityState, const bool isBackendDependent)
        : ProductId(std::move(productId)),
          CatalogVersion(std::move(catalogVersion)),
          VisibilityState(visibilityState),
          IsBackendDependent(isBackendDependent) {}

    // The four scalar fields are set by the constructor, while the four lists below are filled
    // afterwards.
    std::optional<std::string> ProductId;
    std::optional<std::string> CatalogVersion;
    CatalogProductVisibilityState VisibilityState = CatalogProductVisibilityState::RUVO_CATALOG_PRODUCT_VISIBILITY_UNINITIALIZED;
    bool IsBackendDependent = false;
    // The first three lists hold records that have lists themselves, while metadata entries are
    // leaves. That is where the second level of the graph comes from.
    RecordList<CatalogDisplayCandidate> DisplayCandidates;
    RecordList<CatalogPriceCandidate> PriceCandidates;
    RecordList<CatalogContentsCandidate> ContentsCandidates;
    RecordList<CatalogMetadata> Metadata;

    // All eight fields take part, and the comparison stops at the first difference. A new field
    // has to be added here and in GetHashCode, or equal products could hash differently.
    friend bool operator==(const CatalogProduct& a, const CatalogProduct& b) noexcept {
        return a.DisplayCandidates == b.DisplayCandidates && a.PriceCandidates == b.PriceCandidates &&
               a.ContentsCandidates == b.ContentsCandidates && a.Metadata == b.Metadata && a.ProductId == b.ProductId &&
               a.CatalogVersion == b.CatalogVersion && a.VisibilityState == b.VisibilityState &&
               a.IsBackendDependent == b.IsBackendDependent;
    }
    std::int32_t GetHashCode() const noexcept;

    Native CreateNative(MultiLevelStructAllocator& allocator) const;
    // With two display candidates the buffer holds the product, the array of two candidates, the
    // displays of the first, the displays of the second, and only then the price candidates. This
    // pass and CopyLists have to follow that same order.
    void CalculateLists(MultiLevelStructAllocator& allocator) const;
    void CopyLists(MultiLevelStructAllocator& allocator) const;
    static CatalogProduct FromNative(const Native& native);
};

using MarshalingCatalogProductWriter = RecordWriter<CatalogProduct>;
using MarshalingCatalogDisplayCandidateWriter = RecordWriter<CatalogDisplayCandidate>;
using MarshalingCatalogDisplayWriter = RecordWriter<CatalogDisplay>;
using MarshalingCatalogPriceCandidateWriter = RecordWriter<CatalogPriceCandidate>;
using MarshalingCatalogExternalPriceWriter = RecordWriter<CatalogExternalPrice>;
using MarshalingCatalogInternalPriceWriter = RecordWriter<CatalogInternalPrice>;
using MarshalingCatalogContentsCandidateWriter = RecordWriter<CatalogContentsCandidate>;
using MarshalingCatalogContentWriter = RecordWriter<CatalogContent>;
using MarshalingCatalogMetadataWriter = RecordWriter<CatalogMetadata>;

using MarshalingCatalogProductExtension = RecordArrayExtension<CatalogProduct>;
using MarshalingCatalogDisplayCandidateExtension = RecordArrayExtension<CatalogDisplayCandidate>;
using MarshalingCatalogDisplayExtension = RecordArrayExtension<CatalogDisplay>;
using MarshalingCatalogPriceCandidateExtension = RecordArrayExtension<CatalogPriceCandidate>;
using MarshalingCatalogExternalPriceExtension = RecordArrayExtension<CatalogExternalPrice>;
using MarshalingCatalogInternalPriceExtension = RecordArrayExtension<CatalogInternalPrice>;
using MarshalingCatalogContentsCandidateExtension = RecordArrayExtension<CatalogContentsCandidate>;
using MarshalingCatalogContentExtension = RecordArrayExtension<CatalogContent>;
using MarshalingCatalogMetadataExtension = RecordArrayExtension<CatalogMetadata>;

}  // namespace Vesk::RUVO::Catalog::Data
