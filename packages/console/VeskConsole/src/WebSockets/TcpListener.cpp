#include "Vesk/VeskConsole/WebSockets/TcpListener.hpp"

#include <array>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/system_error.hpp>
#include <chrono>
#include <deque>
#include <list>
#include <thread>
#include <vector>

#include "NetContext.hpp"
#include "NetStreamImpl.hpp"
#include "Vesk/VeskConsole/Http/HttpRequestParser.hpp"
#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"
#include "Vesk/VeskConsole/WebSockets/NetStream.hpp"
#include "thread_signal_stack.h"

namespace Vesk::VeskConsole {

namespace Detail {

NetContext::NetContext() : guard(boost::asio::make_work_guard(io)), workGuard(boost::asio::make_work_guard(work)) {
    for (int i = 0; i < 4; ++i) {
        ioThreads.emplace_back([this] {
            const ThreadSignalStack::Scope signalStack;
            io.run();
        });
    }
    for (int i = 0; i < 8; ++i) {
        workThreads.emplace_back([this] {
            const ThreadSignalStack::Scope signalStack;
            work.run();
        });
    }
}

NetContext::~NetContext() {
    guard.reset();
    io.stop();
    for (std::thread& thread : ioThreads) thread.join();
    // The work threads finish what they were handed, then end.
    workGuard.reset();
    for (std::thread& thread : workThreads) thread.join();
}

// One context for the whole process, so that a socket never outlives the context it was
// made on, whichever listener accepted it.
NetContext& NetContext::Instance() {
    static NetContext context;
    return context;
}

// The acceptor and its chain. A completion holds the chain alive, and Stop ends it under
// the chain's own lock, so an accept that completes as the listener goes touches nothing
// of the listener.
struct TcpListenerImpl {
    explicit TcpListenerImpl(boost::asio::io_context& io) : acceptor(io) {}
    boost::asio::ip::tcp::acceptor acceptor;
    std::mutex mutex;
    bool listening = false;
};

// What a listener shares with its connections, which may outlive it.
class HttpConnection;

struct ListenerState {
    std::shared_ptr<Dispatcher> dispatcher;
    int deadlineMs = 3000;
    int stallTimeoutMs = NetStream::DefaultStallTimeoutMs;
    std::size_t maxConnections = TcpListener::DefaultMaxConnections;
    std::atomic<std::size_t> open{0};

    // Connections whose request line is not yet judged, oldest first.
    std::mutex pendingMutex;
    std::list<std::weak_ptr<HttpConnection>> pending;

    // The listener's share of the work threads: at most WorkShare tasks run at once, the
    // rest wait here in order.
    std::mutex workMutex;
    std::deque<std::function<void()>> waiting;
    int running = 0;
};

void RunShared(const std::shared_ptr<ListenerState>& state, std::function<void()> task);

void Submit(const std::shared_ptr<ListenerState>& state, std::function<void()> task) {
    {
        const std::lock_guard lock(state->workMutex);
        if (state->running >= TcpListener::WorkShare) {
            state->waiting.push_back(std::move(task));
            return;
        }
        ++state->running;
    }
    RunShared(state, std::move(task));
}

// Runs the task on a work thread, then the next waiting one on the same thread's turn.
void RunShared(const std::shared_ptr<ListenerState>& state, std::function<void()> task) {
    boost::asio::post(NetContext::Instance().work, [state, task = std::move(task)]() mutable {
        try {
            task();
        } catch (...) {
            // A task answers its own failures; nothing may end a work thread.
        }
        std::function<void()> next;
        {
            const std::lock_guard lock(state->workMutex);
            if (state->waiting.empty()) {
                --state->running;
                return;
            }
            next = std::move(state->waiting.front());
            state->waiting.pop_front();
        }
        RunShared(state, std::move(next));
    });
}

// Gives a connection's place back when its stream closes.
struct ConnectionSlot {
    explicit ConnectionSlot(std::shared_ptr<ListenerState> s) : state(std::move(s)) {}
    ~ConnectionSlot() { state->open.fetch_sub(1); }
    std::shared_ptr<ListenerState> state;
};

// One accepted connection while its request arrives. The read chain and the deadline
// meet under mutex_; whichever ends the exchange first hands it to a work thread.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(std::shared_ptr<NetStream> stream, std::shared_ptr<ListenerState> state,
                   boost::asio::io_context& io)
        : stream_(std::move(stream)),
          state_(std::move(state)),
          parser_(HttpRequest::LimitPostSize.load()),
          deadline_(io) {}

    void Start() {
        std::shared_ptr<HttpConnection> oldest;
        {
            const std::lock_guard lock(state_->pendingMutex);
            if (state_->pending.size() >= TcpListener::MaxPending) {
                oldest = state_->pending.front().lock();
                if (oldest) oldest->inPending_ = false;
                state_->pending.pop_front();
            }
            pendingAt_ = state_->pending.insert(state_->pending.end(), weak_from_this());
            inPending_ = true;
        }
        if (oldest) oldest->PushOut();
        deadline_.expires_after(std::chrono::milliseconds(state_->deadlineMs));
        deadline_.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
            if (!error) self->OnDeadline();
        });
        Read();
    }

private:
    // Leaves the connections not yet judged (admitted, finished or pushed out).
    void LeavePending() {
        const std::lock_guard lock(state_->pendingMutex);
        if (!inPending_) return;
        state_->pending.erase(pendingAt_);
        inPending_ = false;
    }

    // The oldest unjudged connection makes room for a new one.
    void PushOut() {
        const std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        deadline_.cancel();
        Refuse(503);
    }

    // Once the request line is in: a request the dispatcher refuses ends now, any other
    // leaves the unjudged connections. False when it was refused.
    bool Judge() {
        if (judged_ || !parser_.HasRequestLine()) return true;
        judged_ = true;
        const std::int32_t code =
            state_->dispatcher && state_->dispatcher->CheckRequestLine ? state_->dispatcher->CheckRequestLine(parser_.Request()) : 0;
        LeavePending();
        if (code == 0) return true;
        finished_ = true;
        deadline_.cancel();
        Refuse(code);
        return false;
    }

    void Read() {
        stream_->AsyncReadSome(buffer_.data(), buffer_.size(),
                               [self = shared_from_this()](bool ok, std::size_t bytes) { self->OnRead(ok, bytes); });
    }

    void OnRead(bool ok, std::size_t bytes) {
        std::unique_lock lock(mutex_);
        if (finished_) return;
        if (!ok || bytes == 0)
            parser_.EndOfStream();
        else
            parser_.Feed(buffer_.data(), bytes);  // bytes after the request are not read
        if (!Judge()) return;
        if (parser_.State() == HttpRequestParser::Status::NeedMore) {
            lock.unlock();
            Read();
            return;
        }
        finished_ = true;
        deadline_.cancel();
        LeavePending();
        if (parser_.State() == HttpRequestParser::Status::Complete) {
            Submit(state_, [stream = stream_, state = state_, request = parser_.TakeRequest()]() mutable {
                std::make_shared<HttpRequest>()->Serve(std::move(request), stream, state->dispatcher);
            });
        } else {
            Refuse(parser_.ErrorCode());
        }
    }

    void OnDeadline() {
        const std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        LeavePending();
        Refuse(408);
    }

    // Only queues the short answer, so it is written here, on the I/O thread.
    void Refuse(std::int32_t code) { HttpRequest::Refuse(stream_, code); }

    std::shared_ptr<NetStream> stream_;
    std::shared_ptr<ListenerState> state_;
    std::mutex mutex_;
    HttpRequestParser parser_;
    boost::asio::steady_timer deadline_;
    bool finished_ = false;
    bool judged_ = false;
    // Guarded by the listener state's pendingMutex.
    bool inPending_ = false;
    std::list<std::weak_ptr<HttpConnection>>::iterator pendingAt_;
    std::array<std::uint8_t, 4096> buffer_{};
};

void BeginAccept(const std::shared_ptr<TcpListenerImpl>& impl, const std::shared_ptr<ListenerState>& state);

}  // namespace Detail

TcpListener::TcpListener(std::shared_ptr<Dispatcher> dispatcher, int requestDeadlineMs, std::size_t maxConnections,
                         int stallTimeoutMs)
    : state_(std::make_shared<Detail::ListenerState>()) {
    state_->dispatcher = std::move(dispatcher);
    state_->deadlineMs = requestDeadlineMs;
    state_->maxConnections = maxConnections;
    state_->stallTimeoutMs = stallTimeoutMs;
}

TcpListener::~TcpListener() { Stop(); }

std::size_t TcpListener::OpenConnections() const noexcept { return state_->open.load(); }

void TcpListener::Start(const std::string& address, std::uint32_t port) {
    Detail::NetContext& context = Detail::NetContext::Instance();
    auto impl = std::make_unique<Detail::TcpListenerImpl>(context.io);
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address(address),
                                                  static_cast<unsigned short>(port));
    impl->acceptor.open(endpoint.protocol());
    // On Linux SO_REUSEADDR only lets the port be bound over connections in TIME_WAIT; a
    // port another listener holds still reads as taken.
    impl->acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
    impl->acceptor.bind(endpoint);
    impl->acceptor.listen();
    port_ = impl->acceptor.local_endpoint().port();
    std::shared_ptr<Detail::TcpListenerImpl> shared = std::move(impl);
    {
        const std::lock_guard chainLock(shared->mutex);
        shared->listening = true;
        Detail::BeginAccept(shared, state_);
    }
    const std::lock_guard lock(mutex_);
    impl_ = std::move(shared);
    listening_ = true;
}

namespace Detail {

// With impl->mutex held.
void BeginAccept(const std::shared_ptr<TcpListenerImpl>& impl, const std::shared_ptr<ListenerState>& state) {
    NetContext& context = NetContext::Instance();
    impl->acceptor.async_accept([impl, state, &context](const boost::system::error_code& error,
                                                        boost::asio::ip::tcp::socket socket) {
        if (error) return;  // a closed acceptor ends the accept chain quietly
        const std::lock_guard lock(impl->mutex);
        if (!impl->listening) return;
        auto stream = std::make_shared<NetStream>(std::make_unique<NetStreamImpl>(std::move(socket)),
                                                  state->stallTimeoutMs);
        if (state->open.fetch_add(1) >= state->maxConnections) {
            state->open.fetch_sub(1);
            // Over the cap: a short answer, queued, and the connection ends once it is out.
            try {
                stream->Write("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n\r\n");
            } catch (const IoError&) {
                // The peer is gone already.
            }
            stream->CloseWhenSent();
        } else {
            stream->HoldWhileOpen(std::make_shared<ConnectionSlot>(state));
            std::make_shared<HttpConnection>(stream, state, context.io)->Start();
        }
        BeginAccept(impl, state);
    });
}

}  // namespace Detail

void TcpListener::Stop() {
    std::shared_ptr<Detail::TcpListenerImpl> impl;
    {
        const std::lock_guard lock(mutex_);
        impl.swap(impl_);
        listening_ = false;
    }
    if (!impl) return;
    const std::lock_guard chainLock(impl->mutex);
    impl->listening = false;
    boost::system::error_code ignored;
    impl->acceptor.close(ignored);
}

bool IsAddressInUse(const std::exception& error) {
    const auto* system = dynamic_cast<const boost::system::system_error*>(&error);
    return system != nullptr && system->code() == boost::asio::error::address_in_use;
}

}  // namespace Vesk::VeskConsole
