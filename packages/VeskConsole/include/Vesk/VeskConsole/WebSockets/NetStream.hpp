#pragma once
// One accepted TCP connection, shared by the HTTP layer (blocking reads with a time-out,
// on the connection's pool thread) and the WebSocket layer (asynchronous reads and writes
// that complete on the listener's I/O threads). Boost.Asio stays behind this header.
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

    // Blocks up to timeoutMs for data: the bytes read, 0 at the end of the stream or on a
    // time-out; throws IoError on a socket error.
    std::size_t ReadSome(std::uint8_t* buffer, std::size_t capacity, int timeoutMs);
    // Writes everything or throws IoError.
    void WriteAll(const std::uint8_t* data, std::size_t size);
    void WriteAll(const std::string& text);

    // The buffer must stay alive until the handler runs.
    void AsyncReadSome(std::uint8_t* buffer, std::size_t capacity, ReadHandler handler);
    // Keeps `data` alive itself.
    void AsyncWrite(std::shared_ptr<const std::vector<std::uint8_t>> data, WriteHandler handler);

    // Idempotent; pending asynchronous operations end with ok = false.
    void Close();
    bool IsClosed() const;
    // "address:port" of the peer, or "unknown".
    std::string RemoteAddress() const;

private:
    std::unique_ptr<Detail::NetStreamImpl> impl_;
    mutable std::mutex mutex_;
    bool closed_ = false;
};

// A socket failure in the middle of an HTTP exchange.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vesk::VeskConsole
