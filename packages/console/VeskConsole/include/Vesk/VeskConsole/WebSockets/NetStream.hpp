#pragma once
// One accepted TCP connection, shared by the HTTP layer and the WebSocket layer. Reads
// are asynchronous and complete on the I/O threads. Every write joins the connection's
// own queue and returns at once; the I/O threads send the queue in order, so no thread
// that answers ever waits for a peer to read. Boost.Asio stays behind this header.
//
// The queue is bounded: a peer that already holds MaxBehindBytes unsent when more is
// queued has fallen behind, and the connection closes (one piece larger than the bound is
// still taken whole when the peer is not behind). A peer that takes none of its queued
// bytes for a whole stall time-out is closed too, so a page that stops reading keeps
// neither its memory nor its place for long.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vesk::VeskConsole {

namespace Detail {
struct NetStreamImpl;
}

class NetStream : public std::enable_shared_from_this<NetStream> {
public:
    using ReadHandler = std::function<void(bool ok, std::size_t bytes)>;
    using WriteHandler = std::function<void(bool ok)>;

    static constexpr std::size_t MaxBehindBytes = 4u << 20;
    static constexpr int DefaultStallTimeoutMs = 5000;

    // Made by the listener, always owned by a shared pointer (completions hold it).
    explicit NetStream(std::unique_ptr<Detail::NetStreamImpl> impl, int stallTimeoutMs = DefaultStallTimeoutMs);
    ~NetStream();
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // Queues the bytes; throws IoError when the connection is closed or the peer has
    // fallen behind (which closes it).
    void Write(const std::uint8_t* data, std::size_t size);
    void Write(const std::string& text);
    // Blocks until the peer holds less than MaxBehindBytes unsent; throws IoError once the
    // connection closes. For a work thread that streams a large body piece by piece.
    void WaitForRoom();

    // The buffer must stay alive until the handler runs.
    void AsyncReadSome(std::uint8_t* buffer, std::size_t capacity, ReadHandler handler);
    // Queues `data` (kept alive by the stream); the handler runs on an I/O thread once it
    // is sent, or with ok = false when the connection closes first. False when the data
    // was not queued (closed, or the peer fell behind and the connection closed).
    bool AsyncWrite(std::shared_ptr<const std::vector<std::uint8_t>> data, WriteHandler handler);

    // Keeps `slot` until the stream closes (a listener's count of open connections).
    void HoldWhileOpen(std::shared_ptr<void> slot);
    // Closes once everything queued is sent (at once when nothing is); the stall
    // time-out still applies. Idempotent.
    void CloseWhenSent();
    // Closes now; idempotent. Pending operations end with ok = false.
    void Close();
    bool IsClosed() const;
    // Bytes queued and not yet sent.
    std::size_t QueuedBytes() const;
    // "address:port" of the peer, or "unknown".
    std::string RemoteAddress() const;

private:
    struct Pending {
        std::shared_ptr<const std::vector<std::uint8_t>> data;
        WriteHandler handler;
    };

    void StartWriteLocked();
    void OnWritten(bool ok, std::size_t bytes);
    void ArmStallTimerLocked();
    void OnStallCheck();
    // Closes with mutex_ held; hands back what must be released or called without it.
    void CloseLocked(std::shared_ptr<void>& slot, std::deque<Pending>& dropped);
    void Fail(std::deque<Pending>& dropped);

    std::unique_ptr<Detail::NetStreamImpl> impl_;
    const int stallTimeoutMs_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    bool closed_ = false;
    bool closeWhenSent_ = false;
    bool writing_ = false;
    bool stallTimerArmed_ = false;
    std::deque<Pending> queue_;
    std::size_t frontOffset_ = 0;  // bytes of the queue's head already sent
    std::size_t queuedBytes_ = 0;
    std::uint64_t progress_ = 0;     // completed sends
    std::uint64_t seenProgress_ = 0; // at the last stall check
    std::shared_ptr<void> slot_;
};

// A socket failure in the middle of an HTTP exchange.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vesk::VeskConsole
