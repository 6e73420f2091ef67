#pragma once
// What the console server attaches to a socket: a handler per open socket, chosen by the
// first route whose pattern matches the socket's path.
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"

namespace Vesk::VeskConsole {

class WebSocketHandler {
public:
    // Makes itself the socket's message receiver, replacing any earlier one. The handler
    // must outlive its subscription: Dispose ends it.
    explicit WebSocketHandler(std::shared_ptr<WebSocket> socket);
    // Stops receiving, so a socket that outlives its handler calls nothing.
    virtual ~WebSocketHandler();
    WebSocketHandler(const WebSocketHandler&) = delete;
    WebSocketHandler& operator=(const WebSocketHandler&) = delete;

    virtual void OnMessage(WebSocket& /*ws*/, const std::vector<std::uint8_t>& /*message*/, bool /*isText*/) {}
    // Every frame, on the main thread.
    virtual void OnServerTick() {}
    virtual void Dispose() = 0;

    const std::shared_ptr<WebSocket>& websocket() const noexcept { return websocket_; }

private:
    std::shared_ptr<WebSocket> websocket_;
};

using WebSocketHandlerFactory = std::function<std::shared_ptr<WebSocketHandler>(const std::shared_ptr<WebSocket>&)>;

struct WebSocketRoute {
    WebSocketRoute(const std::string& route, WebSocketHandlerFactory factory)
        : m_route(route, std::regex::ECMAScript | std::regex::icase), m_socketHandlerFactory(std::move(factory)) {}
    const std::regex m_route;
    const WebSocketHandlerFactory m_socketHandlerFactory;
};

struct WebSocketRequest {
    std::shared_ptr<WebSocketRoute> route;
    std::shared_ptr<WebSocketHandler> socketHandler;
};

}  // namespace Vesk::VeskConsole
