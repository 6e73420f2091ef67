#include "Vesk/VeskConsole/WebSockets/NetStream.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <cstring>

#include "NetStreamImpl.hpp"

namespace Vesk::VeskConsole {

NetStream::NetStream(std::unique_ptr<Detail::NetStreamImpl> impl) : impl_(std::move(impl)) {}

NetStream::~NetStream() { Close(); }

// Writes poll the descriptor themselves: a time-out must work whether or not Asio has
// switched the socket to non-blocking mode for its asynchronous operations.
void NetStream::WriteAll(const std::uint8_t* data, std::size_t size) {
    const int fd = impl_->socket.native_handle();
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && (errno == EINTR)) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 3000) <= 0) throw IoError("write timed out");
            continue;
        }
        throw IoError(sent < 0 ? std::strerror(errno) : "write failed");
    }
}

void NetStream::WriteAll(const std::string& text) {
    WriteAll(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void NetStream::AsyncReadSome(std::uint8_t* buffer, std::size_t capacity, ReadHandler handler) {
    const std::lock_guard lock(mutex_);
    if (closed_) {
        boost::asio::post(impl_->socket.get_executor(), [handler = std::move(handler)] { handler(false, 0); });
        return;
    }
    impl_->socket.async_read_some(boost::asio::buffer(buffer, capacity),
                                  [handler = std::move(handler)](const boost::system::error_code& error,
                                                                 std::size_t bytes) { handler(!error, bytes); });
}

void NetStream::AsyncWrite(std::shared_ptr<const std::vector<std::uint8_t>> data, WriteHandler handler) {
    const std::lock_guard lock(mutex_);
    if (closed_) {
        boost::asio::post(impl_->socket.get_executor(), [handler = std::move(handler)] { handler(false); });
        return;
    }
    const auto view = boost::asio::buffer(*data);
    boost::asio::async_write(impl_->socket, view,
                             [data = std::move(data), handler = std::move(handler)](
                                 const boost::system::error_code& error, std::size_t) { handler(!error); });
}

void NetStream::HoldWhileOpen(std::shared_ptr<void> slot) {
    std::unique_lock lock(mutex_);
    if (!closed_) {
        slot_ = std::move(slot);
        return;
    }
    lock.unlock();
    slot.reset();  // already closed: the place goes back at once
}

void NetStream::Close() {
    std::shared_ptr<void> slot;
    {
        const std::lock_guard lock(mutex_);
        if (closed_) return;
        closed_ = true;
        boost::system::error_code ignored;
        impl_->socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        impl_->socket.close(ignored);
        slot.swap(slot_);
    }
}

bool NetStream::IsClosed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

std::string NetStream::RemoteAddress() const {
    boost::system::error_code error;
    const auto endpoint = impl_->socket.remote_endpoint(error);
    if (error) return "unknown";
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

}  // namespace Vesk::VeskConsole
