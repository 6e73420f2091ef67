#include "Vesk/VeskConsole/WebSockets/TcpListener.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/system/system_error.hpp>
#include <thread>
#include <vector>

#include "NetContext.hpp"
#include "NetStreamImpl.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"
#include "Vesk/VeskConsole/WebSockets/NetStream.hpp"
#include "thread_signal_stack.h"

namespace Vesk::VeskConsole {

namespace Detail {

NetContext::NetContext() : guard(boost::asio::make_work_guard(io)), work(8) {
    for (int i = 0; i < 4; ++i) {
        ioThreads.emplace_back([this] {
            const ThreadSignalStack::Scope signalStack;
            io.run();
        });
    }
}

NetContext::~NetContext() {
    guard.reset();
    io.stop();
    for (std::thread& thread : ioThreads) thread.join();
    work.join();
}

// One context for the whole process, so that a socket never outlives the context it was
// made on, whichever listener accepted it.
NetContext& NetContext::Instance() {
    static NetContext context;
    return context;
}

struct TcpListenerImpl {
    explicit TcpListenerImpl(boost::asio::io_context& io) : acceptor(io) {}
    boost::asio::ip::tcp::acceptor acceptor;
};

}  // namespace Detail

TcpListener::TcpListener(std::shared_ptr<Dispatcher> dispatcher, int readTimeoutMs)
    : dispatcher_(std::move(dispatcher)), readTimeoutMs_(readTimeoutMs) {}

TcpListener::~TcpListener() { Stop(); }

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
    const std::lock_guard lock(mutex_);
    impl_ = std::move(impl);
    listening_ = true;
    BeginAccept();
}

void TcpListener::BeginAccept() {
    Detail::NetContext& context = Detail::NetContext::Instance();
    impl_->acceptor.async_accept([this, &context](const boost::system::error_code& error,
                                                  boost::asio::ip::tcp::socket socket) {
        if (error) return;  // a closed acceptor ends the accept chain quietly
        const std::lock_guard lock(mutex_);
        if (!listening_) return;
        auto stream = std::make_shared<NetStream>(std::make_unique<Detail::NetStreamImpl>(std::move(socket)));
        boost::asio::post(context.work, [stream, dispatcher = dispatcher_, timeout = readTimeoutMs_] {
            const auto request = std::make_shared<HttpRequest>();
            request->Process(stream, dispatcher, timeout);
        });
        BeginAccept();
    });
}

void TcpListener::Stop() {
    const std::lock_guard lock(mutex_);
    if (!impl_) return;
    listening_ = false;
    // A pending accept completes with an error and touches nothing of this object.
    boost::system::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_.reset();
}

bool IsAddressInUse(const std::exception& error) {
    const auto* system = dynamic_cast<const boost::system::system_error*>(&error);
    return system != nullptr && system->code() == boost::asio::error::address_in_use;
}

}  // namespace Vesk::VeskConsole
