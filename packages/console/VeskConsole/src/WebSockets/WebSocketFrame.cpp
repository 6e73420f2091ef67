/*
 * Parses one WebSocket frame step by step from bytes the caller holds. Read dispatches on state_,
 * which goes from Header through Payload to Complete, and returns how many bytes it consumed. A
 * header is taken only when whole, so 0 there means the same bytes must be offered again with more
 * behind them; payload is taken in whatever pieces arrive. Once complete, the frame consumes
 * nothing more, which leaves the next frame's bytes to the caller.
 */
#include "Vesk/VeskConsole/WebSockets/WebSocketFrame.hpp"

#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"

namespace Vesk::VeskConsole {

bool WebSocketFrame::IsKnownOpCode(std::uint8_t code) noexcept {
    switch (static_cast<WebSocketOpCode>(code)) {
        case WebSocketOpCode::Continue:
        case WebSocketOpCode::Text:
        case WebSocketOpCode::Binary:
        case WebSocketOpCode::Close:
        case WebSocketOpCode::Ping:
        case WebSocketOpCode::Pong: return true;
    }
    return false;
}

std::uint32_t WebSocketFrame::Read(const std::uint8_t* data, std::uint32_t size) {
    switch (state_) {
        case Reading::Header: return ReadHeader(data, size);
        case Reading::Payload: return ReadPayload(data, size);
        case Reading::Complete: return 0;
    }
    return 0;
}

std::uint32_t WebSocketFrame::ReadHeader(const std::uint8_t* data, std::uint32_t size) {
    if (size < 2) return 0;
    IsMasked = (data[1] & 0x80) != 0;
    const std::uint32_t shortLength = data[1] & 0x7F;
    // A masked frame with short length 126 needs 2 + 4 + 2 = 8 bytes.
    std::uint32_t headerSize = 2 + (IsMasked ? 4 : 0);
    if (shortLength == 126) headerSize += 2;
    if (shortLength == 127) headerSize += 8;
    if (size < headerSize) return 0;

    std::uint64_t length = shortLength;
    if (shortLength == 126) {
        // Lengths are big-endian: bytes 0x01 0x00 give 256.
        length = (std::uint64_t{data[2]} << 8) | data[3];
    } else if (shortLength == 127) {
        length = 0;
        for (int i = 0; i < 8; ++i) length = (length << 8) | data[2 + i];
    }
    // Compared in 64 bits, before the narrowing cast and the allocation below.
    if (length > WebSocket::MaxPayload) throw WebSocketException(WebSocketStatus::PayloadTooLarge);
    IsFinal = (data[0] & 0x80) != 0;
    OpCode = static_cast<WebSocketOpCode>(data[0] & 0x0F);
    if ((data[0] & 0x70) != 0) throw WebSocketException(WebSocketStatus::ProtocolError);
    if (!IsKnownOpCode(data[0] & 0x0F)) throw WebSocketException(WebSocketStatus::ProtocolError);
    // Control frames carry at most 125 bytes and are never fragmented (RFC 6455, 5.5).
    if ((data[0] & 0x08) != 0 && (length > MaxControlPayload || !IsFinal))
        throw WebSocketException(WebSocketStatus::ProtocolError);
    if (IsMasked)
        for (int i = 0; i < 4; ++i) mask_[static_cast<std::size_t>(i)] = data[headerSize - 4 + static_cast<std::uint32_t>(i)];

    payloadLen_ = static_cast<std::uint32_t>(length);
    // An empty frame completes here and leaves Payload untouched.
    if (payloadLen_ == 0) {
        state_ = Reading::Complete;
        return headerSize;
    }
    Payload.emplace(payloadLen_);
    state_ = Reading::Payload;
    return headerSize + ReadPayload(data + headerSize, size - headerSize);
}

std::uint32_t WebSocketFrame::ReadPayload(const std::uint8_t* data, std::uint32_t size) {
    const std::uint32_t take = std::min(size, payloadLen_ - writePosition_);
    std::vector<std::uint8_t>& payload = *Payload;
    for (std::uint32_t i = 0; i < take; ++i) {
        // The mask index counts from the payload's start, not the chunk's: after a first chunk of
        // 5 bytes, the next begins with mask_[1].
        const std::uint32_t at = writePosition_ + i;
        payload[at] = IsMasked ? static_cast<std::uint8_t>(data[i] ^ mask_[at % 4]) : data[i];
    }
    writePosition_ += take;
    if (writePosition_ == payloadLen_) state_ = Reading::Complete;
    return take;
}

}  // namespace Vesk::VeskConsole
