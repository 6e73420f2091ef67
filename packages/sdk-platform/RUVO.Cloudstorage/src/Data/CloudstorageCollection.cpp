/*
 * Implements the block builder and the collection that uses it to move entries between a C++
 * vector and the native layout. Parsing copies the entry records into the vector. Going back,
 * AllocMemory first reserves the total size, then allocates, then writes from the end down, and
 * that order must hold because the cursor starts from the reserved size. The block belongs to the
 * wrapper until Dispose or the destructor frees it.
 */
#include "Vesk/RUVO/Cloudstorage/Data/CloudstorageCollection.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include <Runtime/Exceptions.hpp>

#include "ruvo_cloudstorage.h"

namespace Vesk::RUVO::Cloudstorage::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

// AllocMemory divides by a literal 32 and relies on this size.
static_assert(sizeof(CloudstorageKeyvalue) == 32);
static_assert(sizeof(CloudstorageCollectionNative) == 16);

// Compares the key and value addresses, not the bytes behind them: equal texts stored in two
// places count as different entries.
bool SameKeyvalue(const CloudstorageKeyvalue& a, const CloudstorageKeyvalue& b) noexcept {
    return a.key == b.key && a.keySize == b.keySize && a.value == b.value && a.valueSize == b.valueSize;
}

void DeprecatedNativeStructWrapper::Dispose() noexcept {
    if (address_ != 0) {
        std::free(Marshaling::ToPointer(address_));
        // Zeroing the address keeps the destructor from freeing the block again after an explicit
        // Dispose.
        address_ = 0;
        cursor_ = 0;
    }
}

void DeprecatedNativeStructWrapper::Reserve(const std::int32_t bytes) {
    // Tested by subtraction because the signed sum itself must not overflow. With 16 reserved,
    // 2147483631 more just fits, and one more throws.
    if (bytes > 0 && bufferSize_ > std::numeric_limits<std::int32_t>::max() - bytes) {
        throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
    }
    bufferSize_ += bytes;
}

void DeprecatedNativeStructWrapper::Allocate() {
    // At least one byte is requested, so a null result can only mean failure. The memory starts
    // zeroed.
    void* const block = std::calloc(1, static_cast<std::size_t>(std::max(bufferSize_, 1)));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    address_ = Marshaling::ToAddress(block);
    cursor_ = Marshaling::Offset(address_, bufferSize_);
}

CloudstorageCollection::CloudstorageCollection() = default;

// The base part starts empty, so only the entries move; a block allocated by the source stays with
// the source, which frees it.
CloudstorageCollection::CloudstorageCollection(CloudstorageCollection&& other) noexcept
    : keyvalues_(std::move(other.keyvalues_)) {}

CloudstorageCollection::~CloudstorageCollection() = default;

void CloudstorageCollection::AddCloudstorageKeyvalue(const CloudstorageKeyvalue& entry) {
    if (std::none_of(keyvalues_.begin(), keyvalues_.end(),
                     [&entry](const CloudstorageKeyvalue& kept) { return SameKeyvalue(kept, entry); })) {
        keyvalues_.push_back(entry);
    }
}

Marshaling::NativeAddress CloudstorageCollection::AllocMemory() {
    CloudstorageCollectionNative header{};
    Reserve(static_cast<std::int32_t>(sizeof(CloudstorageCollectionNative)));
    // Checked before the byte size is narrowed to 32 bits. The limit is 67108863 entries, or
    // 2147483616 bytes, which still leaves room for the 16-byte header.
    if (keyvalues_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 32)) {
        throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
    }
    header.keyvaluesCount = static_cast<std::uint32_t>(keyvalues_.size());
    Reserve(static_cast<std::int32_t>(keyvalues_.size() * sizeof(CloudstorageKeyvalue)));
    Allocate();
    // Last entry first, each below the one after it: the entries end up in list order.
    Marshaling::NativeAddress first = 0;
    // With two entries the block has 80 bytes: the second goes to offset 48, the first to 16, and
    // first ends as the array's start.
    for (auto it = keyvalues_.rbegin(); it != keyvalues_.rend(); ++it) {
        first = WriteBelowCursor(*it);
    }
    header.keyvalues = keyvalues_.empty() ? nullptr : static_cast<CloudstorageKeyvalue*>(Marshaling::ToPointer(first));
    // Written last to land at offset 0, so the block's address is also the header's address.
    WriteBelowCursor(header);
    return Address();
}

// Replaces the list as it stands, without the duplicate check of AddCloudstorageKeyvalue. The
// count is capped at 2147483647 because ReadArray takes a signed number, and a larger one would
// turn negative.
void CloudstorageCollection::ParseNativeInstance(const CloudstorageCollectionNative& header) {
    // A count of 0 reads no memory.
    keyvalues_ = header.keyvaluesCount == 0
                     ? std::vector<CloudstorageKeyvalue>()
                     : ReadArray<CloudstorageKeyvalue>(Marshaling::ToAddress(header.keyvalues),
                                                       static_cast<std::int32_t>(std::min<std::uint32_t>(
                                                           header.keyvaluesCount,
                                                           static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))));
}

CloudstorageCollection CloudstorageCollection::GetInstance(const CloudstorageCollectionNative& header) {
    CloudstorageCollection collection;
    collection.ParseNativeInstance(header);
    return collection;
}

CloudstorageCollection CloudstorageCollection::GetInstance(const Marshaling::NativeAddress address) {
    return GetInstance(Read<CloudstorageCollectionNative>(address));
}

CloudstorageCollection CloudstorageCollection::GetInstanceFromNative(const CloudstorageCollectionNative& header) {
    return GetInstance(header);
}

}  // namespace Vesk::RUVO::Cloudstorage::Data
