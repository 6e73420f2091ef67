/*
 * Implements the field conversions, the hashes and the array writing behind the store records.
 * Texts leave through TextOf, which gets a pointer from the allocator, and come back through
 * TextAt as owned strings; numbers and enums are copied or cast. The array writer checks,
 * registers, allocates and copies in separate passes. A status goes through RequiredDetail
 * wherever it needs its own detail, so a missing one fails in the same way each time.
 */
#include "Vesk/RUVO/StoreBase/Data/StoreBaseRecords.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::StoreBase::Data {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::RecordHash;

namespace {

constexpr const char* NullReferenceText = "Object reference not set to an instance of an object.";

// Each call asks the allocator again, so building the native struct twice from one record requests
// its texts twice.
const char* TextOf(MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

// The inverse of TextOf. The result is an owned string, so the finished record keeps no pointer
// into native memory.
Text TextAt(const char* pointer) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(pointer)); }

// The returned reference points into the given status, so it lasts no longer than that status and
// its current detail.
const StoreBaseStatusDetail& RequiredDetail(const StoreBaseStatus& status) {
    if (!status.PlatformDetail) {
        throw ::Runtime::NullReferenceException(NullReferenceText);
    }
    return *status.PlatformDetail;
}

}  // namespace

template <typename Record>
NativeAddress StoreRecordArrayExtension<Record>::MarshalingAllocMemory(const std::vector<const Record*>& array,
                                                                       MultiLevelStructAllocator& allocator) {
    // The check has a loop of its own because registration changes the allocator. In a shared
    // loop, a null third element would throw with two sections already registered.
    for (const Record* element : array) {
        if (element == nullptr) {
            throw ::Runtime::NullReferenceException(NullReferenceText);
        }
    }
    // Sections are registered in array order, which is what lets the native side step through the
    // structs as one array.
    for (const Record* element : array) {
        element->MarshalingWriter().CalculateMemoryBase(allocator);
    }
    // One call covers all the sections. The copy loop below depends on it, since each copy asks
    // the allocator for its record's address.
    allocator.Alloc();
    // ToNative runs here, so a failure inside a record surfaces only now. If the second of two
    // statuses lacks its detail, the null check passes, the first status is written, and the
    // second then throws.
    for (const Record* element : array) {
        element->MarshalingWriter().CopyMemory(allocator);
    }
    return allocator.Address();
}

// The template body is visible only in this source file. A record type without a line here still
// compiles at the caller but fails to link.
template struct StoreRecordArrayExtension<StoreBaseProduct>;
template struct StoreRecordArrayExtension<StoreBaseProductSelector>;
template struct StoreRecordArrayExtension<StoreBasePurchase>;
template struct StoreRecordArrayExtension<StoreBaseStatus>;
template struct StoreRecordArrayExtension<StoreBaseStatusDetail>;

// ---- StoreBaseProduct ----

StoreBaseProduct::StoreBaseProduct(Text productId, const StoreBaseProductype type, Text title, Text price,
                                   const std::int64_t priceInCents, Text currency)
    : ProductId(std::move(productId)),
      Type(type),
      Title(std::move(title)),
      Price(std::move(price)),
      PriceInCents(priceInCents),
      Currency(std::move(currency)) {}

// Covers the six fields that the defaulted equality compares. A new field left out here would not
// break equal products hashing alike, but products differing only in that field would share a
// hash.
std::int32_t StoreBaseProduct::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(ProductId);
    hash.Add(static_cast<std::int32_t>(Type));
    hash.Add(Title);
    hash.Add(Price);
    hash.Add(RecordHash::Of(PriceInCents));
    hash.Add(Currency);
    return hash.Value();
}

// Only the four texts need the allocator; the type is written as its number and the price in cents
// as it stands.
StoreBaseProduct::Native StoreBaseProduct::ToNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.productId = TextOf(allocator, ProductId);
    native.type = static_cast<std::int32_t>(Type);
    native.title = TextOf(allocator, Title);
    native.price = TextOf(allocator, Price);
    native.priceInCents = PriceInCents;
    native.currency = TextOf(allocator, Currency);
    return native;
}

// The type number is not checked against the enum: a 5 is kept as a value without a name, and
// ToNative would write 5 again.
StoreBaseProduct StoreBaseProduct::FromNative(const Native& native) {
    return StoreBaseProduct(TextAt(native.productId), static_cast<StoreBaseProductype>(native.type), TextAt(native.title),
                            TextAt(native.price), native.priceInCents, TextAt(native.currency));
}

// ---- StoreBaseProductSelector ----

StoreBaseProductSelector::StoreBaseProductSelector(Text productId, const StoreBaseProductype type)
    : ProductId(std::move(productId)), Type(type) {}

// The type takes part, so one product id listed as CONSUMABLE (0) and again as OUT_OF_APP (1)
// gives the hash different input.
std::int32_t StoreBaseProductSelector::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(ProductId);
    hash.Add(static_cast<std::int32_t>(Type));
    return hash.Value();
}

StoreBaseProductSelector::Native StoreBaseProductSelector::ToNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.productId = TextOf(allocator, ProductId);
    native.type = static_cast<std::int32_t>(Type);
    return native;
}

StoreBaseProductSelector StoreBaseProductSelector::FromNative(const Native& native) {
    return StoreBaseProductSelector(TextAt(native.productId), static_cast<StoreBaseProductype>(native.type));
}

// ---- StoreBasePurchase ----

StoreBasePurchase::StoreBasePurchase(Text productId, Text veskTransactionId, Text externalStoreTransactionId, Text receipt,
                                     Text purchaseUserData, const std::int64_t validFrom, const std::int64_t validTo)
    : ProductId(std::move(productId)),
      VeskTransactionId(std::move(veskTransactionId)),
      ExternalStoreTransactionId(std::move(externalStoreTransactionId)),
      Receipt(std::move(receipt)),
      PurchaseUserData(std::move(purchaseUserData)),
      ValidFrom(validFrom),
      ValidTo(validTo) {}

std::int32_t StoreBasePurchase::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(ProductId);
    hash.Add(VeskTransactionId);
    hash.Add(ExternalStoreTransactionId);
    hash.Add(Receipt);
    hash.Add(PurchaseUserData);
    hash.Add(RecordHash::Of(ValidFrom));
    hash.Add(RecordHash::Of(ValidTo));
    return hash.Value();
}

// Makes five text requests per purchase. An absent text is not skipped; it goes to the allocator
// as an empty optional.
StoreBasePurchase::Native StoreBasePurchase::ToNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.productId = TextOf(allocator, ProductId);
    native.veskTransactionId = TextOf(allocator, VeskTransactionId);
    native.externalStoreTransactionId = TextOf(allocator, ExternalStoreTransactionId);
    native.receipt = TextOf(allocator, Receipt);
    native.purchaseUserData = TextOf(allocator, PurchaseUserData);
    native.validFrom = ValidFrom;
    native.validTo = ValidTo;
    return native;
}

// The first five constructor arguments share one type, so swapping two of them still compiles.
// Their order has to follow the constructor, not just the struct.
StoreBasePurchase StoreBasePurchase::FromNative(const Native& native) {
    return StoreBasePurchase(TextAt(native.productId), TextAt(native.veskTransactionId),
                             TextAt(native.externalStoreTransactionId), TextAt(native.receipt),
                             TextAt(native.purchaseUserData), native.validFrom, native.validTo);
}

// ---- StoreBaseStatusDetail ----

StoreBaseStatusDetail::StoreBaseStatusDetail(const std::int64_t code, Text msg) : Code(code), Msg(std::move(msg)) {}

// StoreBaseStatus::GetHashCode adds this result as a single number, so a change here changes the
// status hashes too.
std::int32_t StoreBaseStatusDetail::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(Code));
    hash.Add(Msg);
    return hash.Value();
}

StoreBaseStatusDetail::Native StoreBaseStatusDetail::ToNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.code = Code;
    native.msg = TextOf(allocator, Msg);
    return native;
}

StoreBaseStatusDetail StoreBaseStatusDetail::FromNative(const Native& native) {
    return StoreBaseStatusDetail(native.code, TextAt(native.msg));
}

// ---- StoreBaseStatus ----

StoreBaseStatus::StoreBaseStatus(const StoreBaseStatusCode status, std::optional<StoreBaseStatusDetail> platformDetail)
    : Status(status), PlatformDetail(std::move(platformDetail)) {}

// The detail of this side is fetched before the codes are compared, so its absence throws even
// when the codes differ. Absence on the other side only gives false, which means swapping the
// operands can turn false into an exception.
bool StoreBaseStatus::Equals(const StoreBaseStatus& other) const {
    const StoreBaseStatusDetail& detail = RequiredDetail(*this);
    return Status == other.Status && other.PlatformDetail.has_value() && detail == *other.PlatformDetail;
}

// Not noexcept, unlike the other record hashes, because RequiredDetail can throw; with noexcept a
// missing detail would end the program.
std::int32_t StoreBaseStatus::GetHashCode() const {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Status));
    hash.Add(RequiredDetail(*this).GetHashCode());
    return hash.Value();
}

// The detail is built in place, inside the status struct: it has no section of its own.
StoreBaseStatus::Native StoreBaseStatus::ToNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.status = static_cast<std::int32_t>(Status);
    // CreateNativeBase only builds the struct, so the detail is never registered or looked up. Its
    // code lands at byte 8 of the status struct and its msg pointer at byte 16.
    native.platformDetail = RequiredDetail(*this).MarshalingWriter().CreateNativeBase(allocator);
    return native;
}

// The embedded struct is always there, so a status read this way always has a detail and can be
// hashed, compared and written again without throwing for a missing one.
StoreBaseStatus StoreBaseStatus::FromNative(const Native& native) {
    return StoreBaseStatus(static_cast<StoreBaseStatusCode>(native.status),
                           StoreBaseStatusDetail::FromNative(native.platformDetail));
}

}  // namespace Vesk::RUVO::StoreBase::Data
