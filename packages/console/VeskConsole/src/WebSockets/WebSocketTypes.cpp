/*
 * Turns a close status into fixed English text. The switch has no default label: None and values
 * outside the enumerators both reach the final return, so the result is never empty and nothing is
 * thrown for them.
 */
#include "Vesk/VeskConsole/WebSockets/WebSocketTypes.hpp"

namespace Vesk::VeskConsole {

std::string WebSocketUtils::CodeToString(WebSocketStatus code) {
    switch (code) {
        case WebSocketStatus::NormalClosure: return "Closing connection";
        case WebSocketStatus::GoingAway: return "Going away";
        case WebSocketStatus::ProtocolError: return "No extended protocol negotiated";
        case WebSocketStatus::PolicyViolation: return "Policy violation";
        case WebSocketStatus::PayloadTooLarge: return "Max payload size exceeded";
        case WebSocketStatus::InternalError: return "Fatal error";
        case WebSocketStatus::None: break;
    }
    return "Unknown Error";
}

}  // namespace Vesk::VeskConsole
