#pragma once
// A TCP listener on a small thread pool: each accepted connection's HTTP request is read
// and dispatched on a work thread (blocking, with the read time-out); asynchronous socket
// operations complete on the listener's I/O threads. Used by both console ports.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Vesk::VeskConsole {

class Dispatcher;
class NetStream;

namespace Detail {
struct TcpListenerImpl;
}

class TcpListener {
public:
    TcpListener(std::shared_ptr<Dispatcher> dispatcher, int readTimeoutMs);
    ~TcpListener();

    // Binds and starts accepting; throws boost::system::system_error on failure.
    void Start(const std::string& address, std::uint32_t port);
    // Stops accepting and joins the threads; connections being served finish first.
    void Stop();
    bool IsListening() const noexcept { return listening_.load(); }
    std::uint32_t Port() const noexcept { return port_; }

private:
    void BeginAccept();  // with mutex_ held

    std::shared_ptr<Dispatcher> dispatcher_;
    int readTimeoutMs_;
    std::unique_ptr<Detail::TcpListenerImpl> impl_;
    std::mutex mutex_;  // guards impl_ and the accept chain against Stop
    std::atomic<bool> listening_{false};
    std::uint32_t port_ = 0;
};

// True when the error says the address is already in use (the port is taken).
bool IsAddressInUse(const std::exception& error);

}  // namespace Vesk::VeskConsole
