#pragma once
// A plain blocking TCP client for the loopback tests: raw HTTP text in, raw bytes and
// WebSocket frames out. Every read waits at most five seconds, so a broken server fails
// the test instead of hanging it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace VeskTest {

// A socket connected to the loopback port, or -1. A receive buffer above zero is set
// before the connect, so the window the peer sees is that small from the start.
inline int ConnectLoopback(std::uint32_t port, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Frame {
    bool fin = false;
    std::uint8_t opcode = 0;
    std::size_t headerSize = 0;
    std::vector<std::uint8_t> payload;
    std::string Text() const { return {payload.begin(), payload.end()}; }
};

class LoopbackClient {
public:
    explicit LoopbackClient(std::uint32_t port) : fd_(ConnectLoopback(port)) {
        if (fd_ < 0) throw std::runtime_error("connect failed");
        timeval timeout{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~LoopbackClient() { ::close(fd_); }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    void Send(const std::string& text) { Send(std::vector<std::uint8_t>(text.begin(), text.end())); }
    void Send(const std::vector<std::uint8_t>& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("send failed");
            sent += static_cast<std::size_t>(n);
        }
    }

    // Tells the server the request is complete: a server still reading sees the end.
    void ShutdownWrite() { ::shutdown(fd_, SHUT_WR); }

    // Reads what has arrived within timeoutMs; true once the server has closed.
    bool Poll(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
        pending_.insert(pending_.end(), buffer, buffer + n);
        return false;
    }
    std::string Received() const {
        return {pending_.begin() + static_cast<std::ptrdiff_t>(start_), pending_.end()};
    }

    // Everything until the server closes the connection.
    std::string ReadToEnd() {
        std::string all = Received();
        pending_.clear();
        start_ = 0;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return all;
            all.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // The response head up to the empty line; what follows stays buffered for frames.
    std::string ReadHead() {
        for (;;) {
            const std::string text(pending_.begin(), pending_.end());
            const auto end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(end + 4));
                return text.substr(0, end + 4);
            }
            if (!Fill()) return text;
        }
    }

    std::optional<Frame> ReadFrame() {
        if (!Need(2)) return std::nullopt;
        const std::uint8_t* at = pending_.data() + start_;
        Frame frame;
        frame.fin = (at[0] & 0x80) != 0;
        frame.opcode = at[0] & 0x0F;
        std::uint64_t length = at[1] & 0x7F;
        std::size_t header = 2;
        if (length == 126) header = 4;
        if (length == 127) header = 10;
        if (!Need(header)) return std::nullopt;
        at = pending_.data() + start_;
        if (header == 4) length = (std::uint64_t{at[2]} << 8) | at[3];
        if (header == 10) {
            length = 0;
            for (int i = 0; i < 8; ++i) length = (length << 8) | at[2 + i];
        }
        if (!Need(header + length)) return std::nullopt;
        at = pending_.data() + start_;
        frame.headerSize = header;
        frame.payload.assign(at + header, at + header + length);
        start_ += header + length;
        return frame;
    }

    // A client frame, masked unless told otherwise.
    static std::vector<std::uint8_t> ClientFrame(std::uint8_t opcode, const std::string& payload, bool fin = true,
                                                 bool masked = true) {
        std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(opcode | (fin ? 0x80 : 0))};
        const std::uint8_t maskBit = masked ? 0x80 : 0;
        if (payload.size() < 126) {
            frame.push_back(static_cast<std::uint8_t>(maskBit | payload.size()));
        } else {
            frame.push_back(static_cast<std::uint8_t>(maskBit | 126));
            frame.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
            frame.push_back(static_cast<std::uint8_t>(payload.size()));
        }
        const std::uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};
        if (masked) frame.insert(frame.end(), mask, mask + 4);
        for (std::size_t i = 0; i < payload.size(); ++i)
            frame.push_back(static_cast<std::uint8_t>(payload[i] ^ (masked ? mask[i % 4] : 0)));
        return frame;
    }

    static std::string Upgrade(const std::string& path, const std::string& extraHeaders = "") {
        return "GET " + path +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
               "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" +
               extraHeaders + "\r\n";
    }

private:
    bool Fill() {
        // Parsed bytes go before more arrive, so the buffer stays small.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        pending_.insert(pending_.end(), buffer, buffer + n);
        return true;
    }
    bool Need(std::size_t count) {
        while (pending_.size() - start_ < count)
            if (!Fill()) return false;
        return true;
    }

    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
    std::size_t start_ = 0;  // first byte of pending_ not yet parsed
};

// Collects what other threads report; Wait blocks until a predicate holds (bounded, so a
// fault fails the test rather than hanging it).
template <typename T>
class Inbox {
public:
    void Push(T value) {
        {
            const std::lock_guard lock(mutex_);
            items_.push_back(std::move(value));
        }
        changed_.notify_all();
    }
    std::vector<T> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return items_.size() >= count; });
        return items_;
    }
    std::vector<T> Items() {
        const std::lock_guard lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
};

}  // namespace VeskTest
