#pragma once
// One direct message: sender, receiver, message type and a text payload.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::DirectMessage::Data {

struct DirectMessageMessage {
    std::int64_t Sender = 0;
    std::int64_t Receiver = 0;
    std::int64_t Type = 0;
    std::optional<std::string> Data;

    friend bool operator==(const DirectMessageMessage&, const DirectMessageMessage&) = default;
    std::int32_t GetHashCode() const noexcept;
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        // Null for 0; the payload text is copied.
        static std::optional<DirectMessageMessage> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
    };
};

}  // namespace Vesk::RUVO::DirectMessage::Data
