/*
 * Runs a listener and keeps the list of open sockets, which the dispatcher's open and close
 * callbacks fill and empty. Those callbacks may come from pool threads, so socketsMutex_ guards
 * the list, and sockets are ticked or closed only from a local copy after the lock is released.
 * Start creates the listener and Stop ends it, after which Start may be called again.
 */
#include "Vesk/VeskConsole/WebSockets/WebSocketServer.hpp"

#include <algorithm>

#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"

namespace Vesk::VeskConsole {

WebSocketServer::WebSocketServer(std::optional<Settings> givenSettings, std::shared_ptr<Dispatcher> dispatcher)
    : settings(givenSettings.value_or(Settings{})),
      dispatcher_(dispatcher ? std::move(dispatcher) : std::make_shared<Dispatcher>()) {
    // The lambda holds its own reference to the guard, so a dispatcher that outlives the server
    // can still call it; after Kill the guard no longer runs the body that uses this.
    dispatcher_->OnSocketOpen = {[this, guard = guard_](const std::shared_ptr<WebSocket>& ws) {
        guard->Run([&] { OnSocketOpen(ws); });
    }};
    dispatcher_->OnSocketClose = {[this, guard = guard_](const std::shared_ptr<WebSocket>& ws) {
        guard->Run([&] { OnSocketClose(ws); });
    }};
    HttpRequest::LimitPostSize = settings.PostLimit;
}

WebSocketServer::WebSocketServer(std::uint32_t port, std::optional<std::string> address,
                                 std::shared_ptr<Dispatcher> dispatcher)
    : WebSocketServer(std::nullopt, std::move(dispatcher)) {
    // Setting these after delegation is enough, because they are first read in Start.
    settings.Port = port;
    if (address) settings.Address = *address;
}

WebSocketServer::~WebSocketServer() {
    Stop();
    // Sockets still open refer to this server's handlers: end them without handlers.
    // Pool threads may still report sockets: from here on that reaches nothing of this
    // server.
    guard_->Kill();
    // Catches sockets that a pool thread added after Stop had emptied the list.
    std::vector<std::shared_ptr<WebSocket>> sockets;
    {
        const std::lock_guard lock(socketsMutex_);
        sockets.swap(webSockets_);
    }
    for (const auto& ws : sockets) ws->CloseSocket();
}

bool WebSocketServer::Start() {
    if (listener_) return false;
    auto listener = std::make_unique<TcpListener>(dispatcher_, settings.Timeout, settings.MaxConnections,
                                                  settings.StallTimeout);
    listener->Start(settings.Address, settings.Port);  // throws; nothing is kept on failure
    listener_ = std::move(listener);
    return true;
}

void WebSocketServer::Stop() {
    if (!listener_) return;
    listener_->Stop();
    listener_.reset();
    std::vector<std::shared_ptr<WebSocket>> sockets;
    {
        const std::lock_guard lock(socketsMutex_);
        // Emptied before closing, so a close callback finds nothing left to erase and can take the
        // lock.
        sockets = webSockets_;
        webSockets_.clear();
    }
    for (const auto& ws : sockets) ws->Close(WebSocketStatus::GoingAway);
}

void WebSocketServer::Tick() {
    // Ticks run over a snapshot: a tick may close a socket, whose handlers take the lock.
    std::vector<std::shared_ptr<WebSocket>> sockets;
    {
        const std::lock_guard lock(socketsMutex_);
        sockets = webSockets_;
    }
    // Newest socket first.
    for (auto it = sockets.rbegin(); it != sockets.rend(); ++it) (*it)->Tick();
}

std::uint32_t WebSocketServer::BoundPort() const { return listener_ ? listener_->Port() : 0; }

std::size_t WebSocketServer::SocketCount() const {
    const std::lock_guard lock(socketsMutex_);
    return webSockets_.size();
}

void WebSocketServer::OnSocketOpen(const std::shared_ptr<WebSocket>& ws) {
    const std::lock_guard lock(socketsMutex_);
    webSockets_.push_back(ws);
}

void WebSocketServer::OnSocketClose(const std::shared_ptr<WebSocket>& ws) {
    const std::lock_guard lock(socketsMutex_);
    // Does nothing when the socket is no longer listed, as after Stop.
    webSockets_.erase(std::remove(webSockets_.begin(), webSockets_.end(), ws), webSockets_.end());
}

}  // namespace Vesk::VeskConsole
