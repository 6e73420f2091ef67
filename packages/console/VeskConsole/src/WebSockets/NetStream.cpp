/*
 * Queues outgoing bytes for a TCP connection and sends them in order, one socket send at a time,
 * while a byte limit and a stall timer drop peers that do not read. AsyncWrite adds a piece,
 * StartWriteLocked sends the head, and OnWritten counts the result and starts the next send.
 * mutex_ guards the queue, its counters and the flags, and methods whose names end in Locked need
 * it held. Closing moves the slot and the unsent pieces into the caller's locals, so that
 * destructors and handlers run after the lock is released.
 */
#include "Vesk/VeskConsole/WebSockets/NetStream.hpp"

#include <boost/asio/post.hpp>
#include <algorithm>
#include <chrono>

#include "NetStreamImpl.hpp"

namespace Vesk::VeskConsole {

NetStream::NetStream(std::unique_ptr<Detail::NetStreamImpl> impl, int stallTimeoutMs)
    : impl_(std::move(impl)), stallTimeoutMs_(stallTimeoutMs) {}

NetStream::~NetStream() {
    // Every operation in flight holds the stream, so none is left here.
    std::shared_ptr<void> slot;
    std::deque<Pending> dropped;
    {
        const std::lock_guard lock(mutex_);
        CloseLocked(slot, dropped);
    }
    Fail(dropped);
}

// Copies the bytes and returns once they are queued, which does not mean they were sent. It does
// not wait for room: at the limit AsyncWrite closes the stream and this throws, so a producer of
// much data should call WaitForRoom first.
void NetStream::Write(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    if (!AsyncWrite(std::make_shared<const std::vector<std::uint8_t>>(data, data + size), nullptr))
        throw IoError("the connection is closed");
}

void NetStream::Write(const std::string& text) {
    Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Blocks until the backlog falls below MaxBehindBytes or the stream closes. Called on an I/O
// thread, it would hold up one of the threads that run OnWritten, which is what ends the wait.
void NetStream::WaitForRoom() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return closed_ || queuedBytes_ < MaxBehindBytes; });
    if (closed_) throw IoError("the connection is closed");
}

// The buffer must stay valid until the handler runs. On a closed stream the handler is posted
// instead of called, because mutex_ is held here and the handler may use the stream again.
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

bool NetStream::AsyncWrite(std::shared_ptr<const std::vector<std::uint8_t>> data, WriteHandler handler) {
    std::shared_ptr<void> slot;
    std::deque<Pending> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (!closed_ && data->empty()) {
            if (handler) boost::asio::post(impl_->socket.get_executor(), [handler = std::move(handler)] { handler(true); });
            return true;
        }
        // The limit is tested before the piece is added, so one piece may overshoot it: with
        // queuedBytes_ one below MaxBehindBytes, a piece of any size is still taken.
        if (!closed_ && queuedBytes_ < MaxBehindBytes) {
            queuedBytes_ += data->size();
            queue_.push_back({std::move(data), std::move(handler)});
            if (!writing_) StartWriteLocked();
            ArmStallTimerLocked();
            return true;
        }
        // A peer this far behind is not reading: it goes, and its memory with it.
        CloseLocked(slot, dropped);
    }
    room_.notify_all();
    Fail(dropped);
    if (handler) boost::asio::post(impl_->socket.get_executor(), [handler = std::move(handler)] { handler(false); });
    return false;
}

// The head of the queue goes out in as many sends as the socket needs; each completed
// one counts as progress for the stall check.
void NetStream::StartWriteLocked() {
    writing_ = true;
    // The socket reads straight from the front piece, so that piece must stay in the queue until
    // OnWritten runs.
    const std::vector<std::uint8_t>& front = *queue_.front().data;
    impl_->socket.async_write_some(
        boost::asio::buffer(front.data() + frontOffset_, front.size() - frontOffset_),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
            self->OnWritten(!error, bytes);
        });
}

void NetStream::OnWritten(bool ok, std::size_t bytes) {
    WriteHandler done;
    std::shared_ptr<void> slot;
    std::deque<Pending> dropped;
    {
        const std::lock_guard lock(mutex_);
        writing_ = false;
        // A send that completes after the stream was closed counts as failed. With writing_ now
        // false, CloseLocked can take the queue it had to leave behind.
        if (!ok || closed_) {
            CloseLocked(slot, dropped);
        } else {
            ++progress_;
            // A send may take only part of a piece: if 4000 of 10000 bytes went out, frontOffset_
            // becomes 4000 and the next send covers the other 6000.
            frontOffset_ += bytes;
            queuedBytes_ -= bytes;
            if (frontOffset_ == queue_.front().data->size()) {
                done = std::move(queue_.front().handler);
                queue_.pop_front();
                frontOffset_ = 0;
            }
            if (!queue_.empty())
                StartWriteLocked();
            else if (closeWhenSent_)
                CloseLocked(slot, dropped);
        }
    }
    room_.notify_all();
    // Runs without mutex_, so the handler may write to this stream or close it.
    if (done) done(true);
    Fail(dropped);
}

void NetStream::ArmStallTimerLocked() {
    // A time-out of 0 or less turns the check off. The timer may stay armed after the queue
    // empties; a later write then shares it, and the sends completed since it was armed keep that
    // check from closing the stream.
    if (stallTimerArmed_ || stallTimeoutMs_ <= 0) return;
    stallTimerArmed_ = true;
    seenProgress_ = progress_;
    impl_->stallTimer.expires_after(std::chrono::milliseconds(stallTimeoutMs_));
    impl_->stallTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        if (!error) self->OnStallCheck();
    });
}

// Compares progress once per time-out, so a silent peer is closed after one to two time-outs. With
// 5000 ms, a timer armed at 0 and a last send at 1000, the check at 5000 sees progress and the one
// at 10000 closes.
void NetStream::OnStallCheck() {
    std::shared_ptr<void> slot;
    std::deque<Pending> dropped;
    {
        const std::lock_guard lock(mutex_);
        stallTimerArmed_ = false;
        if (closed_ || queue_.empty()) return;
        if (progress_ == seenProgress_) {
            // Nothing was taken for a whole time-out: the peer has stopped reading.
            CloseLocked(slot, dropped);
        } else {
            ArmStallTimerLocked();
        }
    }
    room_.notify_all();
    Fail(dropped);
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

// With pieces still queued this only sets a flag, and OnWritten closes the stream after the last
// one. With an empty queue nothing can be dropped, so no Fail is needed.
void NetStream::CloseWhenSent() {
    std::shared_ptr<void> slot;
    std::deque<Pending> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (closed_) return;
        if (!queue_.empty()) {
            closeWhenSent_ = true;
            return;
        }
        CloseLocked(slot, dropped);
    }
    room_.notify_all();
}

void NetStream::Close() {
    std::shared_ptr<void> slot;
    std::deque<Pending> dropped;
    {
        const std::lock_guard lock(mutex_);
        CloseLocked(slot, dropped);
    }
    room_.notify_all();
    Fail(dropped);
}

// May run more than once: the first call closes the socket and releases the slot, a later one only
// collects the queue. The queue stays while a send is in flight, because the socket still uses the
// front piece's memory.
void NetStream::CloseLocked(std::shared_ptr<void>& slot, std::deque<Pending>& dropped) {
    if (!closed_) {
        closed_ = true;
        boost::system::error_code ignored;
        impl_->stallTimer.cancel();
        impl_->socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        impl_->socket.close(ignored);
        slot.swap(slot_);
    }
    // A send in flight ends with an error and comes back here for the rest.
    if (writing_) return;
    dropped.swap(queue_);
    frontOffset_ = 0;
    queuedBytes_ = 0;
}

// The handlers of pieces that were never sent learn it on an I/O thread, never inside the
// caller's own locks.
void NetStream::Fail(std::deque<Pending>& dropped) {
    if (dropped.empty()) return;
    boost::asio::post(impl_->socket.get_executor(), [dropped = std::move(dropped)]() mutable {
        for (Pending& pending : dropped)
            if (pending.handler) pending.handler(false);
    });
    dropped.clear();
}

bool NetStream::IsClosed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

std::size_t NetStream::QueuedBytes() const {
    const std::lock_guard lock(mutex_);
    return queuedBytes_;
}

std::string NetStream::RemoteAddress() const {
    boost::system::error_code error;
    const auto endpoint = impl_->socket.remote_endpoint(error);
    if (error) return "unknown";
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

}  // namespace Vesk::VeskConsole
