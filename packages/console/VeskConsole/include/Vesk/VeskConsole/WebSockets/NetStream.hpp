#pragma once
// One accepted TCP connection, shared by the HTTP layer (asynchronous reads of the
// request, blocking writes of the answer on a work thread) and the WebSocket layer
// (asynchronous reads and writes that complete on the I/O threads). Boost.Asio stays
// behind this header.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vesk::VeskConsole {

namespace Detail {
struct NetStreamImpl;
}

class NetStream {
public:
    using ReadHandler = std::function<void(bool ok, std::size_t bytes)>;
    using WriteHandler = std::function<void(bool ok)>;

    explicit NetStream(std::unique_ptr<Detail::NetStreamImpl> impl);
    ~NetStream();
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // Writes everything or throws IoError.
    void WriteAll(const std::uint8_t* data, std::size_t size);
    void WriteAll(const std::string& text);

    // The buffer must stay alive until the handler runs.
    void AsyncReadSome(std::uint8_t* buffer, std::size_t capacity, ReadHandler handler);
    // Keeps `data` alive itself.
    void AsyncWrite(std::shared_ptr<const std::vector<std::uint8_t>> data, WriteHandler handler);

    // Keeps `slot` until the stream closes (a listener's count of open connections).
    void HoldWhileOpen(std::shared_ptr<void> slot);
    // Idempotent; pending asynchronous operations end with ok = false.
    void Close();
    bool IsClosed() const;
    // "address:port" of the peer, or "unknown".
    std::string RemoteAddress() const;

private:
    std::unique_ptr<Detail::NetStreamImpl> impl_;
    mutable std::mutex mutex_;
    bool closed_ = false;
    std::shared_ptr<void> slot_;
};

// A socket failure in the middle of an HTTP exchange.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vesk::VeskConsole
