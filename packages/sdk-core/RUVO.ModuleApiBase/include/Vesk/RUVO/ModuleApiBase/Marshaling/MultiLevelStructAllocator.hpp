#pragma once
// Lays the records of one native call out in one buffer, section after section with no
// alignment between them, and gives every string a block of its own. The owner sizes
// (CalculateBufferSection*), allocates once (Alloc), fills (GetAddress*, StringToPtr,
// MemoryTransfer::Write) and disposes after the call; the destructor disposes too.
//
// Sections are keyed by object identity (the record or list object itself): its address
// and its type, since a record and its first member (a list, say) share an address.
// Sizes are 32-bit: a layout of 2^31 bytes or more throws OverflowException while sizing.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Helpers/ObjectReferenceEqualityComparer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

class MultiLevelStructAllocator {
public:
    MultiLevelStructAllocator() = default;
    ~MultiLevelStructAllocator();
    MultiLevelStructAllocator(const MultiLevelStructAllocator&) = delete;
    MultiLevelStructAllocator& operator=(const MultiLevelStructAllocator&) = delete;

    // Reserves one C record of T for `handle` at the current end (re-sizing an object
    // moves its offset to the new section; the old one stays, unwritten).
    template <typename T, typename Handle>
    void CalculateBufferSection(const Handle* handle) {
        Reserve(KeyOf(handle), MemoryTransfer::SizeOf<T>(), 1);
    }
    // Reserves `count` elements of T for the list `handle`.
    template <typename T, typename Handle>
    void CalculateBufferSectionForArray(const Handle* handle, const std::int32_t count) {
        const std::int32_t elementSize = MemoryTransfer::SizeOf<T>();
        Reserve(KeyOf(handle), elementSize, count);
    }

    // Allocates the buffer of BufferSize bytes once (std::bad_alloc when it cannot).
    void Alloc();
    // Address + the offset of `handle`; an object never sized throws KeyNotFoundException.
    template <typename Handle>
    NativeAddress GetAddress(const Handle* handle) const {
        return AddressOf(KeyOf(handle));
    }
    template <typename T, typename Handle>
    NativeAddress GetAddressInArray(const Handle* handle, const std::int32_t index) const {
        return Offset(GetAddress(handle), static_cast<std::int64_t>(index) * MemoryTransfer::SizeOf<T>());
    }
    // A native copy of the text (UTF-8, zero byte), released by Dispose; none gives 0.
    NativeAddress StringToPtr(const std::optional<std::string>& str);
    // Frees the strings in the order made, then the buffer; a second call frees nothing.
    void Dispose() noexcept;

    NativeAddress Address() const noexcept { return address_; }
    std::int32_t BufferSize() const noexcept { return bufferSize_; }

private:
    struct Key {
        const void* object;
        std::type_index type;
        bool operator==(const Key& other) const noexcept {
            return Helpers::ObjectReferenceEqualityComparer::Instance().Equals(object, other.object) &&
                   type == other.type;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return Helpers::ObjectReferenceEqualityComparer::Instance()(key.object) ^ (key.type.hash_code() << 1);
        }
    };
    template <typename Handle>
    static Key KeyOf(const Handle* handle) noexcept {
        return Key{static_cast<const void*>(handle), std::type_index(typeid(Handle))};
    }
    void Reserve(const Key& key, std::int32_t elementSize, std::int32_t count);
    NativeAddress AddressOf(const Key& key) const;

    std::int32_t bufferSize_ = 0;
    std::unordered_map<Key, std::int32_t, KeyHash> offset_;
    std::vector<NativeAddress> stringAddresses_;
    NativeAddress address_ = 0;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
