/*
 * Defines the store records as value types, with a shared template that moves each one between its
 * fields and a C struct. To write, a record registers a section under its own address, the
 * allocator allocates, and ToNative builds the struct that is copied into the section. To read,
 * MarshalingReader takes a struct, an address or an array and hands each struct to FromNative.
 * StoreRecordArrayExtension runs the writing steps for many records around a single Alloc.
 * Registration has to come before Alloc, and copying after it.
 */
#pragma once
// The store records: product, product selector, purchase, status and the status detail
// embedded in it. None has a list; texts are 8-bit copies made by the allocator. The C
// structs are the layout a build with the store libraries would share with them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::StoreBase::Data {

using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;
using Text = std::optional<std::string>;

// Spelled with one t, as the library's headers have it.
enum class StoreBaseProductype : std::int32_t {
    RUVO_STORE_PRODUCT_TYPE_CONSUMABLE = 0,
    RUVO_STORE_PRODUCT_TYPE_OUT_OF_APP = 1,
};

// ToNative and FromNative cast between these numbers and the native status field without a mapping
// table, so renumbering a constant changes the values exchanged.
enum class StoreBaseStatusCode : std::int32_t {
    RUVO_STORE_BASE_STATUS_CODE_SUCCESS = 0,
    RUVO_STORE_BASE_STATUS_CODE_ERROR = 1,
    RUVO_STORE_BASE_STATUS_CODE_CANCELLED = 2,
    RUVO_STORE_BASE_STATUS_CODE_PENDING = 3,
    RUVO_STORE_BASE_STATUS_CODE_REJECTED = 4,
};

struct Marshaling_C_API_StoreBaseProduct {
    const char* productId;
    std::int32_t type;
    const char* title;
    const char* price;
    std::int64_t priceInCents;
    const char* currency;
};
// 8 bytes for productId, 4 for type and 4 of fill, then 8 each for title, price, priceInCents and
// currency make 48. The sum depends on 8-byte pointers, so a 32-bit target fails to compile here.
static_assert(sizeof(Marshaling_C_API_StoreBaseProduct) == 48);
static_assert(offsetof(Marshaling_C_API_StoreBaseProduct, title) == 16);

struct Marshaling_C_API_StoreBaseProductSelector {
    const char* productId;
    std::int32_t type;
};
// The 4 bytes of fill after type count towards the size, so the next selector in an array starts
// 16 bytes on.
static_assert(sizeof(Marshaling_C_API_StoreBaseProductSelector) == 16);

struct Marshaling_C_API_StoreBasePurchase {
    const char* productId;
    const char* veskTransactionId;
    const char* externalStoreTransactionId;
    const char* receipt;
    const char* purchaseUserData;
    std::int64_t validFrom;
    std::int64_t validTo;
};
// Five pointers and two 64-bit values at 8 bytes each, with no fill between them.
static_assert(sizeof(Marshaling_C_API_StoreBasePurchase) == 56);

struct Marshaling_C_API_StoreBaseStatusDetail {
    std::int64_t code;
    const char* msg;
};
static_assert(sizeof(Marshaling_C_API_StoreBaseStatusDetail) == 16);

struct Marshaling_C_API_StoreBaseStatus {
    std::int32_t status;
    Marshaling_C_API_StoreBaseStatusDetail platformDetail;
};
// The detail is held by value, not through a pointer: 4 bytes of status, 4 of fill and the 16
// bytes of the detail make 24.
static_assert(sizeof(Marshaling_C_API_StoreBaseStatus) == 24);
static_assert(offsetof(Marshaling_C_API_StoreBaseStatus, platformDetail) == 8);

// The writer and reader every store record offers; a record supplies ToNative and FromNative.
template <typename Record, typename NativeStruct>
class StoreRecord {
public:
    using Native = NativeStruct;

    // The base holds no fields: the records' defaulted equality compares their own.
    friend constexpr bool operator==(const StoreRecord&, const StoreRecord&) noexcept { return true; }

    // Keeps a bare pointer to the record, and that pointer is also the key of the record's
    // section. The record therefore has to stay alive at the same address from registration to
    // copying.
    class Writer {
    public:
        explicit Writer(const Record& source) : source_(&source) {}
        // Reserves room for the struct alone. Texts are not counted here; ToNative requests them
        // from the allocator when it builds the struct.
        void CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
            allocator.CalculateBufferSection<NativeStruct>(source_);
        }
        // With calculateBase false nothing is registered, because these records have no nested
        // sections beyond their own struct.
        void CalculateMemory(MultiLevelStructAllocator& allocator, const bool calculateBase) const {
            if (calculateBase) {
                CalculateMemoryBase(allocator);
            }
        }
        // Returns the struct by value and needs no section for it, which lets StoreBaseStatus
        // place a detail inside its own struct.
        NativeStruct CreateNativeBase(MultiLevelStructAllocator& allocator) const { return source_->ToNative(allocator); }
        void CopyMemory(const NativeAddress address, MultiLevelStructAllocator& allocator) const {
            ModuleApiBase::Marshaling::MemoryTransfer::Write(CreateNativeBase(allocator), address);
        }
        // Looks up the target by the record's address, so this record must have been registered
        // and Alloc must have run. The overload above writes to an address the caller supplies.
        void CopyMemory(MultiLevelStructAllocator& allocator) const { CopyMemory(allocator.GetAddress(source_), allocator); }

    private:
        const Record* source_;
    };

    // The downcast holds because each record passes itself as Record when it derives from this
    // base. Naming another class there would make the cast invalid.
    Writer MarshalingWriter() const { return Writer(static_cast<const Record&>(*this)); }
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
        const Writer writer = MarshalingWriter();
        writer.CalculateMemory(allocator, true);
        allocator.Alloc();
        writer.CopyMemory(allocator);
        return allocator.Address();
    }

    struct MarshalingReader {
        static Record GetInstance(const NativeStruct& native) { return Record::FromNative(native); }
        // Address 0 means no record and gives an empty optional. Any other address has to point to
        // a complete NativeStruct, since the struct is read from it directly.
        static std::optional<Record> GetInstance(const NativeAddress address) {
            if (address == 0) {
                return std::nullopt;
            }
            return Record::FromNative(ModuleApiBase::Marshaling::MemoryTransfer::Read<NativeStruct>(address));
        }
        // A zero or negative count returns an empty vector before the address is used, so address
        // 0 with count 0 is accepted. With a positive count the caller has to supply an address
        // holding that many consecutive structs.
        static std::vector<Record> GetArray(const NativeAddress address, const std::int32_t count) {
            std::vector<Record> records;
            if (count <= 0) {
                return records;
            }
            for (const auto& native : ModuleApiBase::Marshaling::MemoryTransfer::ReadArray<NativeStruct>(address, count)) {
                records.push_back(Record::FromNative(native));
            }
            return records;
        }
    };
};

// An array of records as one C array of consecutive structs, in array order. A null
// element is refused (NullReferenceException) before anything is allocated.
template <typename Record>
struct StoreRecordArrayExtension {
    // The result is an address without a length, so the caller has to pass the element count along
    // separately, as Store::LaySelectors does.
    static NativeAddress MarshalingAllocMemory(const std::vector<const Record*>& array, MultiLevelStructAllocator& allocator);
};

class StoreBaseProduct : public StoreRecord<StoreBaseProduct, Marshaling_C_API_StoreBaseProduct> {
public:
    StoreBaseProduct() = default;
    StoreBaseProduct(Text productId, StoreBaseProductype type, Text title, Text price, std::int64_t priceInCents, Text currency);

    Text ProductId;
    StoreBaseProductype Type = StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_CONSUMABLE;
    Text Title;
    // Independent of PriceInCents: neither value is derived from the other or checked against it,
    // so whoever fills a product has to keep the two in step.
    Text Price;
    std::int64_t PriceInCents = 0;
    Text Currency;

    friend bool operator==(const StoreBaseProduct&, const StoreBaseProduct&) = default;
    std::int32_t GetHashCode() const noexcept;
    Native ToNative(MultiLevelStructAllocator& allocator) const;
    static StoreBaseProduct FromNative(const Native& native);
};

class StoreBaseProductSelector : public StoreRecord<StoreBaseProductSelector, Marshaling_C_API_StoreBaseProductSelector> {
public:
    StoreBaseProductSelector() = default;
    StoreBaseProductSelector(Text productId, StoreBaseProductype type);

    Text ProductId;
    StoreBaseProductype Type = StoreBaseProductype::RUVO_STORE_PRODUCT_TYPE_CONSUMABLE;

    friend bool operator==(const StoreBaseProductSelector&, const StoreBaseProductSelector&) = default;
    std::int32_t GetHashCode() const noexcept;
    Native ToNative(MultiLevelStructAllocator& allocator) const;
    static StoreBaseProductSelector FromNative(const Native& native);
};

class StoreBasePurchase : public StoreRecord<StoreBasePurchase, Marshaling_C_API_StoreBasePurchase> {
public:
    StoreBasePurchase() = default;
    StoreBasePurchase(Text productId, Text veskTransactionId, Text externalStoreTransactionId, Text receipt,
                      Text purchaseUserData, std::int64_t validFrom, std::int64_t validTo);

    Text ProductId;
    Text VeskTransactionId;
    Text ExternalStoreTransactionId;
    Text Receipt;
    Text PurchaseUserData;
    std::int64_t ValidFrom = 0;
    std::int64_t ValidTo = 0;

    friend bool operator==(const StoreBasePurchase&, const StoreBasePurchase&) = default;
    std::int32_t GetHashCode() const noexcept;
    Native ToNative(MultiLevelStructAllocator& allocator) const;
    static StoreBasePurchase FromNative(const Native& native);
};

class StoreBaseStatusDetail : public StoreRecord<StoreBaseStatusDetail, Marshaling_C_API_StoreBaseStatusDetail> {
public:
    StoreBaseStatusDetail() = default;
    StoreBaseStatusDetail(std::int64_t code, Text msg);

    std::int64_t Code = 0;
    Text Msg;

    friend bool operator==(const StoreBaseStatusDetail&, const StoreBaseStatusDetail&) = default;
    std::int32_t GetHashCode() const noexcept;
    Native ToNative(MultiLevelStructAllocator& allocator) const;
    static StoreBaseStatusDetail FromNative(const Native& native);
};

// The detail is embedded in the status struct and required: a status without one throws
// NullReferenceException in the hash, the writer, and Equals as the left operand.
class StoreBaseStatus : public StoreRecord<StoreBaseStatus, Marshaling_C_API_StoreBaseStatus> {
public:
    StoreBaseStatus() = default;
    StoreBaseStatus(StoreBaseStatusCode status, std::optional<StoreBaseStatusDetail> platformDetail);

    StoreBaseStatusCode Status = StoreBaseStatusCode::RUVO_STORE_BASE_STATUS_CODE_SUCCESS;
    // A default-constructed status has no detail, so one has to be set before the status is hashed
    // or written.
    std::optional<StoreBaseStatusDetail> PlatformDetail;

    bool Equals(const StoreBaseStatus& other) const;
    std::int32_t GetHashCode() const;
    Native ToNative(MultiLevelStructAllocator& allocator) const;
    static StoreBaseStatus FromNative(const Native& native);
};

using MarshalingStoreBaseProductExtension = StoreRecordArrayExtension<StoreBaseProduct>;
using MarshalingStoreBaseProductSelectorExtension = StoreRecordArrayExtension<StoreBaseProductSelector>;
using MarshalingStoreBasePurchaseExtension = StoreRecordArrayExtension<StoreBasePurchase>;
using MarshalingStoreBaseStatusExtension = StoreRecordArrayExtension<StoreBaseStatus>;
using MarshalingStoreBaseStatusDetailExtension = StoreRecordArrayExtension<StoreBaseStatusDetail>;

}  // namespace Vesk::RUVO::StoreBase::Data
