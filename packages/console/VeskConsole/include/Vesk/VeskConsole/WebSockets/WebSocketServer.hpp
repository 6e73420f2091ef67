#pragma once
// The console's WebSocket listener: accepts connections, reads each one's HTTP request
// (TcpListener), keeps the open sockets and ticks them from the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/TcpListener.hpp"

namespace Vesk::VeskConsole {

class WebSocket;

class WebSocketServer {
public:
    struct Settings {
        // Loopback by default: a listener reachable from the network must be asked for.
        std::string Address = "127.0.0.1";
        std::uint32_t Port = 8342;
        // The whole time a connection has to send its HTTP request.
        std::int32_t Timeout = 3000;
        // Open connections at most; one more is answered 503.
        std::size_t MaxConnections = TcpListener::DefaultMaxConnections;
        // How long a socket's peer may take none of what is queued for it before it is
        // closed.
        std::int32_t StallTimeout = 5000;
        std::int32_t PostLimit = 1'048'576;
    };

    explicit WebSocketServer(std::optional<Settings> settings = std::nullopt,
                             std::shared_ptr<Dispatcher> dispatcher = nullptr);
    WebSocketServer(std::uint32_t port, std::optional<std::string> address, std::shared_ptr<Dispatcher> dispatcher);
    ~WebSocketServer();

    Settings settings;
    const std::shared_ptr<Dispatcher>& GetDispatcher() const noexcept { return dispatcher_; }

    // False when already listening; throws boost::system::system_error when the port
    // cannot be bound (see IsAddressInUse).
    bool Start();
    // Closes every open socket with GoingAway.
    void Stop();
    // Heartbeats and close time-outs of every open socket, last to first.
    void Tick();
    bool IsListening() const noexcept { return listener_ != nullptr && listener_->IsListening(); }
    // The bound port (useful with port 0), 0 when not listening.
    std::uint32_t BoundPort() const;
    std::size_t SocketCount() const;

private:
    void OnSocketOpen(const std::shared_ptr<WebSocket>& ws);
    void OnSocketClose(const std::shared_ptr<WebSocket>& ws);

    std::shared_ptr<Dispatcher> dispatcher_;
    std::shared_ptr<CallbackGuard> guard_ = std::make_shared<CallbackGuard>();
    std::unique_ptr<TcpListener> listener_;
    mutable std::mutex socketsMutex_;
    std::vector<std::shared_ptr<WebSocket>> webSockets_;
};

}  // namespace Vesk::VeskConsole
