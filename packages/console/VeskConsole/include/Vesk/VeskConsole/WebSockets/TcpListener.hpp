#pragma once
// A TCP listener of the console (both ports use one). No connection holds a thread while
// its request arrives: each one's bytes are read asynchronously on the process's I/O
// threads into an HttpRequestParser, under one deadline for the whole request. Only a
// complete request goes to a work thread, where the dispatcher answers it (a refused one
// is answered on the I/O thread: answers are only queued, see NetStream); a listener
// never holds more than WorkShare of the work threads, so one port's exchanges cannot
// keep the other's waiting.
//
// At most maxConnections connections (upgraded WebSockets included) are open at once;
// one more is answered 503 and closed. A request not complete by the deadline is
// answered 408.
//
// Connections whose request line has not yet passed the dispatcher's CheckRequestLine
// (the token, for the console) have a cap of their own, MaxPending: one more pushes the
// oldest of them out (503). So clients that never show the token cannot fill the
// connection cap, and one that does is let through as soon as its request line is in.
#include <atomic>
#include <cstddef>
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
struct ListenerState;
}  // namespace Detail

class TcpListener {
public:
    static constexpr std::size_t DefaultMaxConnections = 256;
    // Work threads one listener may hold at once (of the process's eight).
    static constexpr int WorkShare = 4;
    // Connections at most still waiting for their request line to be judged.
    static constexpr std::size_t MaxPending = 64;

    // stallTimeoutMs: how long a connection's peer may take none of its queued answer
    // before it is closed (NetStream).
    TcpListener(std::shared_ptr<Dispatcher> dispatcher, int requestDeadlineMs,
                std::size_t maxConnections = DefaultMaxConnections, int stallTimeoutMs = 5000);
    ~TcpListener();

    // Binds and starts accepting; throws boost::system::system_error on failure.
    void Start(const std::string& address, std::uint32_t port);
    // Stops accepting; connections already accepted finish on their own.
    void Stop();
    bool IsListening() const noexcept { return listening_.load(); }
    std::uint32_t Port() const noexcept { return port_; }
    // Connections open now (for tests and diagnostics).
    std::size_t OpenConnections() const noexcept;

private:
    std::shared_ptr<Detail::ListenerState> state_;
    // Shared with the accept chain, whose completions may run after this listener is gone.
    std::shared_ptr<Detail::TcpListenerImpl> impl_;
    std::mutex mutex_;  // guards impl_
    std::atomic<bool> listening_{false};
    std::uint32_t port_ = 0;
};

// True when the error says the address is already in use (the port is taken).
bool IsAddressInUse(const std::exception& error);

}  // namespace Vesk::VeskConsole
