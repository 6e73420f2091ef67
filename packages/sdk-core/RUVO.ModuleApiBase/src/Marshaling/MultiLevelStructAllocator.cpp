/*
 * Lays out several arrays in one malloc block and tracks the string blocks made beside it. First
 * Reserve the sizes, then call Alloc once, then ask AddressOf where an array begins. Dispose, also
 * run by the destructor, frees the strings and the block, so the addresses handed out are valid
 * until then.
 */
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

#include <cstdlib>
#include <limits>
#include <new>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/ArrayExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

MultiLevelStructAllocator::~MultiLevelStructAllocator() { Dispose(); }

void MultiLevelStructAllocator::Reserve(const Key& key, const std::int32_t elementSize, const std::int32_t count) {
    if (count < 0) {
        throw Runtime::OverflowException(kOverflowText);
    }
    // Computed in 64 bits so the sum cannot wrap before the limit check. With 16 bytes reserved,
    // three elements of 8 start at offset 16 and raise the size to 40.
    const std::int64_t end = static_cast<std::int64_t>(bufferSize_) + static_cast<std::int64_t>(elementSize) * count;
    if (end > std::numeric_limits<std::int32_t>::max()) {
        throw Runtime::OverflowException(kOverflowText);
    }
    // Reserving a key again moves it to the new offset; its earlier space stays in the buffer. No
    // padding is added between arrays.
    offset_.insert_or_assign(key, bufferSize_);
    bufferSize_ = static_cast<std::int32_t>(end);
}

void MultiLevelStructAllocator::Alloc() {
    // One byte at least, so that an empty layout still has an address distinct from 0.
    void* block = std::malloc(bufferSize_ == 0 ? 1 : static_cast<std::size_t>(bufferSize_));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    address_ = reinterpret_cast<NativeAddress>(block);
}

NativeAddress MultiLevelStructAllocator::AddressOf(const Key& key) const {
    const auto found = offset_.find(key);
    if (found == offset_.end()) {
        throw Runtime::KeyNotFoundException("The given key was not present in the dictionary.");
    }
    // Meaningful only after Alloc, since before it there is no base address to add the offset to.
    return Offset(address_, found->second);
}

NativeAddress MultiLevelStructAllocator::StringToPtr(const std::optional<std::string>& str) {
    // Room first, so a failed push_back cannot lose a block just made.
    stringAddresses_.reserve(stringAddresses_.size() + 1);
    const NativeAddress address = ArrayExtensions::CopyString(str);
    stringAddresses_.push_back(address);
    return address;
}

void MultiLevelStructAllocator::Dispose() noexcept {
    for (const NativeAddress address : stringAddresses_) {
        if (address != 0) {
            std::free(ToPointer(address));
        }
    }
    stringAddresses_.clear();
    if (address_ != 0) {
        std::free(ToPointer(address_));
        // Zeroed so that the destructor, running after an explicit Dispose, does not free the
        // block twice.
        address_ = 0;
    }
}

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
