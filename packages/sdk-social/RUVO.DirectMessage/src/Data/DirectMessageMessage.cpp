/*
 * Converts a direct message between its C++ record and the native C struct, and hashes it. Writing
 * reserves space, allocates, fills a local struct and copies it into the buffer; reading does the
 * reverse and copies the text.
 */
#include "Vesk/RUVO/DirectMessage/Data/DirectMessageMessage.hpp"

#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_direct_message.h"

namespace Vesk::RUVO::DirectMessage::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

// Three 64-bit numbers and one 64-bit pointer give 3 * 8 + 8 = 32 bytes; a changed struct layout
// that alters this size stops the build.
static_assert(sizeof(Marshaling_C_API_DirectMessageMessage) == 32);

// Uses the same four fields that operator== compares. Their order is part of the result, so keep
// it fixed.
std::int32_t DirectMessageMessage::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Marshaling::RecordHash::Of(Sender));
    hash.Add(Marshaling::RecordHash::Of(Receiver));
    hash.Add(Marshaling::RecordHash::Of(Type));
    hash.Add(Data);
    return hash.Value();
}

Marshaling::NativeAddress DirectMessageMessage::MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const {
    // The section is registered under this record's address before Alloc, and the same key finds
    // its place for the write below.
    allocator.CalculateBufferSection<Marshaling_C_API_DirectMessageMessage>(this);
    allocator.Alloc();
    Marshaling_C_API_DirectMessageMessage native;
    // Clears the whole struct, including padding, so no indeterminate bytes are copied into the
    // buffer.
    std::memset(&native, 0, sizeof native);
    native.sender = Sender;
    native.receiver = Receiver;
    native.type = Type;
    native.data = static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(Data)));
    Marshaling::MemoryTransfer::Write(native, allocator.GetAddress(this));
    return allocator.Address();
}

std::optional<DirectMessageMessage> DirectMessageMessage::MarshalingReader::GetInstance(const Marshaling::NativeAddress address) {
    // A zero address gives no record at all, which differs from a record whose fields are zero.
    if (address == 0) {
        return std::nullopt;
    }
    const auto native = Marshaling::MemoryTransfer::Read<Marshaling_C_API_DirectMessageMessage>(address);
    return DirectMessageMessage{native.sender, native.receiver, native.type,
                                Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(native.data))};
}

}  // namespace Vesk::RUVO::DirectMessage::Data
