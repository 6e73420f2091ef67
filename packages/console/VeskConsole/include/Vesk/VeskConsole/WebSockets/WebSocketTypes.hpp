#pragma once
// Op codes, close status codes and the protocol error of the WebSocket transport.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Vesk::VeskConsole {

enum class WebSocketOpCode : std::uint8_t { Continue = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

enum class WebSocketStatus : std::uint16_t {
    None = 0,
    NormalClosure = 1000,
    GoingAway = 1001,
    ProtocolError = 1002,
    PolicyViolation = 1008,
    PayloadTooLarge = 1009,
    InternalError = 1011,
};

struct WebSocketUtils {
    // The reason text sent in a close frame; "Unknown Error" for codes not listed.
    static std::string CodeToString(WebSocketStatus code);
};

class WebSocketException : public std::runtime_error {
public:
    explicit WebSocketException(WebSocketStatus code = WebSocketStatus::GoingAway)
        : std::runtime_error(WebSocketUtils::CodeToString(code)), code_(code) {}
    WebSocketStatus Code() const noexcept { return code_; }

private:
    WebSocketStatus code_;
};

}  // namespace Vesk::VeskConsole
