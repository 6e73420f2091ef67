#pragma once
// The older record marshaler of the cloud-storage module: it sizes a set of C records,
// allocates one block for them and fills it from its end downwards, so the record written
// last sits at the block's start. Disposing frees the block once.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"

namespace Vesk::RUVO::Cloudstorage::Data {

class DeprecatedNativeStructWrapper {
public:
    DeprecatedNativeStructWrapper() = default;
    virtual ~DeprecatedNativeStructWrapper() { Dispose(); }
    DeprecatedNativeStructWrapper(const DeprecatedNativeStructWrapper&) = delete;
    DeprecatedNativeStructWrapper& operator=(const DeprecatedNativeStructWrapper&) = delete;

    ModuleApiBase::Marshaling::NativeAddress Address() const noexcept { return address_; }
    std::int32_t BufferSize() const noexcept { return bufferSize_; }
    // Frees the block when there is one; again does nothing.
    void Dispose() noexcept;

    template <typename T>
    static T Read(const ModuleApiBase::Marshaling::NativeAddress address) {
        return ModuleApiBase::Marshaling::MemoryTransfer::Read<T>(address);
    }
    template <typename T>
    static std::vector<T> ReadArray(const ModuleApiBase::Marshaling::NativeAddress address, const std::int32_t count) {
        return ModuleApiBase::Marshaling::MemoryTransfer::ReadArray<T>(address, count);
    }

protected:
    void Reserve(std::int32_t bytes);
    // One block of BufferSize bytes; the fill cursor starts at its end.
    void Allocate();
    // Moves the cursor down by the record's size, writes it there and returns where.
    template <typename T>
    ModuleApiBase::Marshaling::NativeAddress WriteBelowCursor(const T& record) {
        cursor_ -= static_cast<std::intptr_t>(sizeof(T));
        std::memcpy(ModuleApiBase::Marshaling::ToPointer(cursor_), &record, sizeof(T));
        return cursor_;
    }
    // A record copied by reference into a pointer variable: written below the cursor, the
    // variable set to where.
    template <typename T>
    void CopyToPointer(const T& record, T*& pointer) {
        pointer = static_cast<T*>(ModuleApiBase::Marshaling::ToPointer(WriteBelowCursor(record)));
    }

private:
    std::int32_t bufferSize_ = 0;
    ModuleApiBase::Marshaling::NativeAddress cursor_ = 0;
    ModuleApiBase::Marshaling::NativeAddress address_ = 0;
};

}  // namespace Vesk::RUVO::Cloudstorage::Data
