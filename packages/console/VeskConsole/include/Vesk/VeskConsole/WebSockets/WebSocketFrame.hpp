#pragma once
// One incoming frame, read incrementally from whatever bytes have arrived.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Vesk/VeskConsole/WebSockets/WebSocketTypes.hpp"

namespace Vesk::VeskConsole {

class WebSocketFrame {
public:
    static constexpr std::uint32_t MaxFrameHeaderSize = 16;
    static constexpr std::uint64_t MaxControlPayload = 125;
    enum class Reading { Header = 0, Payload = 1, Complete = 2 };

    std::optional<std::vector<std::uint8_t>> Payload;  // absent for an empty frame
    bool IsFinal = false;
    bool IsMasked = false;
    WebSocketOpCode OpCode = WebSocketOpCode::Continue;

    // Consumes from data[0, size): the bytes taken (0 while a header is incomplete).
    // Throws WebSocketException (ProtocolError) for reserved bits, a reserved op code and a
    // control frame over 125 bytes or fragmented; (PayloadTooLarge) over MaxPayload.
    std::uint32_t Read(const std::uint8_t* data, std::uint32_t size);
    bool IsComplete() const noexcept { return state_ == Reading::Complete; }

private:
    static bool IsKnownOpCode(std::uint8_t code) noexcept;
    std::uint32_t ReadHeader(const std::uint8_t* data, std::uint32_t size);
    std::uint32_t ReadPayload(const std::uint8_t* data, std::uint32_t size);

    Reading state_ = Reading::Header;
    std::array<std::uint8_t, 4> mask_{};
    std::uint32_t payloadLen_ = 0;
    std::uint32_t writePosition_ = 0;
};

}  // namespace Vesk::VeskConsole
