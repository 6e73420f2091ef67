/*
 * Converts the item-delivery records to and from their C structs and computes their hash codes.
 * Writing a record with a list takes three steps: CalculateLists reserves memory in the allocator,
 * CreateNative fills the struct with the list's address and count, and CopyLists writes the
 * elements. The list must stay unchanged across these steps, since they share the same allocator
 * and each looks at the list again. Reading is a single step in which FromNative builds a record
 * from the struct and what it points to. Records without a list need just CreateNative and
 * FromNative.
 */
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererItemRecords.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "ruvo_item_deliverer.h"

namespace Vesk::RUVO::ItemDeliverer::Data {

using ModuleApiBase::Marshaling::BlittableBoolean;
using ModuleApiBase::Marshaling::RecordHash;

// ---- ItemDelivererItem ----

std::int32_t ItemDelivererItem::GetHashCode() const noexcept {
    // Payload is added without a Required check, so an item that has none can still be hashed.
    // That is also why this method can be noexcept while the hashes that use Required are not. A
    // new field has to be added here as well, or items differing only in it would share a hash.
    RecordHash hash;
    hash.Add(RecordHash::Of(ItemId));
    hash.Add(RecordHash::Of(Amount));
    hash.Add(Payload);
    hash.Add(RecordHash::Of(ItemLevel));
    hash.Add(RecordHash::Of(DurationSeconds));
    return hash.Value();
}
// The numbers are stored in the struct itself, but the payload is a pointer to text that
// Lists::Text places through the allocator. The struct is therefore usable only as long as that
// memory exists. The empty braces zero every field first, so a field that is not assigned would go
// out as zero.
ItemDelivererItem::Native ItemDelivererItem::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.itemId = ItemId;
    native.amount = Amount;
    native.payload = Lists::Text(allocator, Payload);
    native.itemLevel = ItemLevel;
    native.durationSeconds = DurationSeconds;
    return native;
}
ItemDelivererItem ItemDelivererItem::FromNative(const Native& native) {
    // The constructor takes its arguments by position, with two numbers on either side of the
    // payload. Keep the order in step with the constructor, as swapped numbers could still
    // compile.
    return ItemDelivererItem(native.itemId, native.amount, Lists::TextAt(native.payload), native.itemLevel,
                             native.durationSeconds);
}

// ---- ItemDelivererItemPackage ----

std::int32_t ItemDelivererItemPackage::GetHashCode() const {
    RecordHash hash;
    // A missing list is not treated as an empty one: it has to pass Required first, whereas an
    // empty list is a proper value to hash.
    Lists::Hash(hash, Required(Items));
    return hash.Value();
}
ItemDelivererItemPackage::Native ItemDelivererItemPackage::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // Required has to come before the next line, which dereferences Items without a check of its
    // own. Dereferencing an absent optional is undefined behaviour.
    native.items = Lists::Address(allocator, Required(Items));
    // The count is taken from the same list as the address, so the two describe the same elements.
    // For a list of three items the struct gets one address and a count of three.
    native.itemsCount = Lists::WrittenCount(*Items, "items");
    return native;
}
void ItemDelivererItemPackage::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Reserves the room that CopyLists later fills, so both must see the same list. An item added
    // between the two steps would have no space reserved for it.
    Lists::Calculate(allocator, Required(Items));
}
void ItemDelivererItemPackage::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(Items));
}
ItemDelivererItemPackage ItemDelivererItemPackage::FromNative(const Native& native) {
    ItemDelivererItemPackage record;
    // The count in the struct is the only statement of how long the native array is; nothing in
    // the array marks its end. The name goes along to Read just as it does to WrittenCount on the
    // way out.
    record.Items = Lists::Read<ItemDelivererItem>(native.items, native.itemsCount, "items");
    return record;
}

// ---- ItemDelivererItemBalance ----

std::int32_t ItemDelivererItemBalance::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(ItemId));
    hash.Add(RecordHash::Of(Balance));
    return hash.Value();
}
// The allocator parameter is unnamed because both fields are plain numbers held in the struct,
// with nothing to place outside it.
ItemDelivererItemBalance::Native ItemDelivererItemBalance::CreateNative(MultiLevelStructAllocator&) const {
    Native native{};
    native.itemId = ItemId;
    native.balance = Balance;
    return native;
}
ItemDelivererItemBalance ItemDelivererItemBalance::FromNative(const Native& native) {
    return ItemDelivererItemBalance(native.itemId, native.balance);
}

// ---- ItemDelivererItemIdPackage ----

std::int32_t ItemDelivererItemIdPackage::GetHashCode() const {
    RecordHash hash;
    // Hashes the ids of the list, again telling a missing list from an empty one through Required.
    Lists::Hash(hash, Required(ItemIds));
    return hash.Value();
}
ItemDelivererItemIdPackage::Native ItemDelivererItemIdPackage::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The elements are plain ids, so the address leads straight to an array of numbers with no
    // texts or further structs behind it. The check here also covers the dereference in the next
    // line.
    native.itemIds = Lists::Address(allocator, Required(ItemIds));
    native.itemIdsCount = Lists::WrittenCount(*ItemIds, "itemIds");
    return native;
}
void ItemDelivererItemIdPackage::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Unlike the lists of records, this one passes its field name to Calculate, the same name that
    // CreateNative and FromNative use. Keep the three in step.
    Lists::Calculate(allocator, Required(ItemIds), "itemIds");
}
void ItemDelivererItemIdPackage::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(ItemIds));
}
ItemDelivererItemIdPackage ItemDelivererItemIdPackage::FromNative(const Native& native) {
    ItemDelivererItemIdPackage record;
    // No record type is given to Read, since the elements are plain values and need no FromNative
    // of their own.
    record.ItemIds = Lists::Read(native.itemIds, native.itemIdsCount, "itemIds");
    return record;
}

// ---- ItemDelivererIsClientReceiverItem ----

std::int32_t ItemDelivererIsClientReceiverItem::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(ItemId));
    hash.Add(RecordHash::Of(IsClient));
    return hash.Value();
}
ItemDelivererIsClientReceiverItem::Native ItemDelivererIsClientReceiverItem::CreateNative(
    MultiLevelStructAllocator&) const {
    Native native{};
    native.itemId = ItemId;
    // The C struct holds the flag as a byte, so the bool goes through BlittableBoolean here and
    // back through it in FromNative. Using the same type both ways keeps the two in agreement on
    // how true and false are encoded.
    native.isClient = BlittableBoolean(IsClient).byteValue;
    return native;
}
ItemDelivererIsClientReceiverItem ItemDelivererIsClientReceiverItem::FromNative(const Native& native) {
    return ItemDelivererIsClientReceiverItem(native.itemId, BlittableBoolean::FromByte(native.isClient).Value());
}

// ---- ItemDelivererIsClientReceiverPackageResponse ----

std::int32_t ItemDelivererIsClientReceiverPackageResponse::GetHashCode() const {
    RecordHash hash;
    Lists::Hash(hash, Required(Items));
    return hash.Value();
}
ItemDelivererIsClientReceiverPackageResponse::Native ItemDelivererIsClientReceiverPackageResponse::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    // This is the record that answers the config provider callback. Its elements hold only an id
    // and a flag byte, so the array is the one block of memory outside the struct.
    native.items = Lists::Address(allocator, Required(Items));
    native.itemsCount = Lists::WrittenCount(*Items, "items");
    return native;
}
void ItemDelivererIsClientReceiverPackageResponse::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Must reserve for the same Items that CopyLists writes, before the elements are copied.
    Lists::Calculate(allocator, Required(Items));
}
void ItemDelivererIsClientReceiverPackageResponse::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(Items));
}
ItemDelivererIsClientReceiverPackageResponse ItemDelivererIsClientReceiverPackageResponse::FromNative(
    const Native& native) {
    ItemDelivererIsClientReceiverPackageResponse record;
    // The element type is named because each native entry is turned into an
    // ItemDelivererIsClientReceiverItem, which decodes the flag byte.
    record.Items = Lists::Read<ItemDelivererIsClientReceiverItem>(native.items, native.itemsCount, "items");
    return record;
}

// ---- ItemDelivererDisplayValue ----

std::int32_t ItemDelivererDisplayValue::GetHashCode() const noexcept {
    RecordHash hash;
    // Neither text is required, so an entry lacking its key or its value can still be hashed.
    hash.Add(Key);
    hash.Add(Value);
    return hash.Value();
}
ItemDelivererDisplayValue::Native ItemDelivererDisplayValue::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The two texts are placed separately, and the struct holds just their pointers. Both last as
    // long as the allocator's memory.
    native.key = Lists::Text(allocator, Key);
    native.value = Lists::Text(allocator, Value);
    return native;
}
ItemDelivererDisplayValue ItemDelivererDisplayValue::FromNative(const Native& native) {
    return ItemDelivererDisplayValue(Lists::TextAt(native.key), Lists::TextAt(native.value));
}

// ---- ItemDelivererDisplayValuePackage ----

std::int32_t ItemDelivererDisplayValuePackage::GetHashCode() const {
    RecordHash hash;
    Lists::Hash(hash, Required(Values));
    return hash.Value();
}
ItemDelivererDisplayValuePackage::Native ItemDelivererDisplayValuePackage::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The memory behind this struct is two levels deep: the array of entries, then the key and
    // value texts that each entry points to. With two complete entries that is one array and four
    // texts.
    native.values = Lists::Address(allocator, Required(Values));
    native.valuesCount = Lists::WrittenCount(*Values, "values");
    return native;
}
void ItemDelivererDisplayValuePackage::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, Required(Values));
}
void ItemDelivererDisplayValuePackage::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(Values));
}
ItemDelivererDisplayValuePackage ItemDelivererDisplayValuePackage::FromNative(const Native& native) {
    ItemDelivererDisplayValuePackage record;
    // Reads the array first and then, for each entry, the texts it points to, so the native memory
    // must still be intact at both levels.
    record.Values = Lists::Read<ItemDelivererDisplayValue>(native.values, native.valuesCount, "values");
    return record;
}

// ---- ItemDelivererDeliverResult ----

std::int32_t ItemDelivererDeliverResult::GetHashCode() const {
    RecordHash hash;
    // Hashing insists on a DelivererId, while CreateNative passes it to Lists::Text unchecked. A
    // result without an id can thus be read and written but not hashed.
    hash.Add(Required(DelivererId));
    hash.Add(static_cast<std::int32_t>(Error));
    return hash.Value();
}
ItemDelivererDeliverResult::Native ItemDelivererDeliverResult::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    native.delivererId = Lists::Text(allocator, DelivererId);
    // The error crosses the C boundary as a 32-bit number, and FromNative casts it back.
    native.error = static_cast<std::int32_t>(Error);
    return native;
}
ItemDelivererDeliverResult ItemDelivererDeliverResult::FromNative(const Native& native) {
    // The cast does not check the number against the enumerators, so code that switches on the
    // error should have a branch for values it does not know.
    return ItemDelivererDeliverResult(Lists::TextAt(native.delivererId),
                                      static_cast<ItemDelivererDeliverError>(native.error));
}

// ---- ItemDelivererDeliveryInfo ----

std::int32_t ItemDelivererDeliveryInfo::GetHashCode() const {
    RecordHash hash;
    // The id is required for the hash, though not for reading or writing the record. The count is
    // a plain number and goes in as it is.
    hash.Add(Required(DelivererId));
    hash.Add(NotifyCount);
    return hash.Value();
}
ItemDelivererDeliveryInfo::Native ItemDelivererDeliveryInfo::CreateNative(MultiLevelStructAllocator& allocator) const {
    // Only the id needs allocator memory; the count is stored in the struct.
    Native native{};
    native.delivererId = Lists::Text(allocator, DelivererId);
    native.notifyCount = NotifyCount;
    return native;
}
ItemDelivererDeliveryInfo ItemDelivererDeliveryInfo::FromNative(const Native& native) {
    return ItemDelivererDeliveryInfo(Lists::TextAt(native.delivererId), native.notifyCount);
}

// ---- ItemDelivererDeliveryInfoList ----

std::int32_t ItemDelivererDeliveryInfoList::GetHashCode() const {
    RecordHash hash;
    Lists::Hash(hash, Required(DeliveryInfo));
    return hash.Value();
}
ItemDelivererDeliveryInfoList::Native ItemDelivererDeliveryInfoList::CreateNative(
    MultiLevelStructAllocator& allocator) const {
    Native native{};
    // Each element points to a delivererId text of its own, so the texts must stay alive along
    // with the array for as long as the struct is in use.
    native.deliveryInfo = Lists::Address(allocator, Required(DeliveryInfo));
    native.deliveryInfoCount = Lists::WrittenCount(*DeliveryInfo, "deliveryInfo");
    return native;
}
void ItemDelivererDeliveryInfoList::CalculateLists(MultiLevelStructAllocator& allocator) const {
    Lists::Calculate(allocator, Required(DeliveryInfo));
}
void ItemDelivererDeliveryInfoList::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(DeliveryInfo));
}
ItemDelivererDeliveryInfoList ItemDelivererDeliveryInfoList::FromNative(const Native& native) {
    ItemDelivererDeliveryInfoList record;
    // The notification observer entry reads its argument through this record, so the values have
    // to be taken out of native memory while the callback is still running.
    record.DeliveryInfo =
        Lists::Read<ItemDelivererDeliveryInfo>(native.deliveryInfo, native.deliveryInfoCount, "deliveryInfo");
    return record;
}

// ---- ItemDelivererIdTypeStruct ----

std::int32_t ItemDelivererIdTypeStruct::GetHashCode() const {
    RecordHash hash;
    // The id is the record's one field, so without it there is nothing to hash and Required guards
    // it.
    hash.Add(Required(Id));
    return hash.Value();
}
ItemDelivererIdTypeStruct::Native ItemDelivererIdTypeStruct::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // The struct wraps a single text pointer. CreateNative does not require the id, unlike the
    // hash.
    native.id = Lists::Text(allocator, Id);
    return native;
}
ItemDelivererIdTypeStruct ItemDelivererIdTypeStruct::FromNative(const Native& native) {
    return ItemDelivererIdTypeStruct(Lists::TextAt(native.id));
}

// ---- ItemDelivererIdTypePackage ----

std::int32_t ItemDelivererIdTypePackage::GetHashCode() const {
    RecordHash hash;
    Lists::Hash(hash, Required(Ids));
    return hash.Value();
}
ItemDelivererIdTypePackage::Native ItemDelivererIdTypePackage::CreateNative(MultiLevelStructAllocator& allocator) const {
    Native native{};
    // DeleteNotifications passes this struct to the library. A missing list has to pass Required
    // here, while an empty list is written with a count for no elements.
    native.ids = Lists::Address(allocator, Required(Ids));
    native.idsCount = Lists::WrittenCount(*Ids, "ids");
    return native;
}
void ItemDelivererIdTypePackage::CalculateLists(MultiLevelStructAllocator& allocator) const {
    // Reserves for the same Ids that CopyLists then writes; the list must not grow in between.
    Lists::Calculate(allocator, Required(Ids));
}
void ItemDelivererIdTypePackage::CopyLists(MultiLevelStructAllocator& allocator) const {
    Lists::Copy(allocator, Required(Ids));
}
ItemDelivererIdTypePackage ItemDelivererIdTypePackage::FromNative(const Native& native) {
    ItemDelivererIdTypePackage record;
    // Each entry becomes a small record around one text, read from the array of pointer structs.
    record.Ids = Lists::Read<ItemDelivererIdTypeStruct>(native.ids, native.idsCount, "ids");
    return record;
}

}  // namespace Vesk::RUVO::ItemDeliverer::Data
