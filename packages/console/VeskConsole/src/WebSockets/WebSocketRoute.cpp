#include "Vesk/VeskConsole/WebSockets/WebSocketRoute.hpp"

namespace Vesk::VeskConsole {

WebSocketHandler::WebSocketHandler(std::shared_ptr<WebSocket> socket) : websocket_(std::move(socket)) {
    // The receiver holds the handler by address: Dispose clears it before the handler goes.
    websocket_->SetOnMessage([this](WebSocket& ws, const std::vector<std::uint8_t>& message, bool isText) {
        OnMessage(ws, message, isText);
    });
}

WebSocketHandler::~WebSocketHandler() { websocket_->SetOnMessage(nullptr); }

}  // namespace Vesk::VeskConsole
