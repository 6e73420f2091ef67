#pragma once
// The Asio side of NetStream, shared by the stream and the listener that makes streams.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

namespace Vesk::VeskConsole::Detail {

struct NetStreamImpl {
    explicit NetStreamImpl(boost::asio::ip::tcp::socket s) : socket(std::move(s)), stallTimer(socket.get_executor()) {}
    boost::asio::ip::tcp::socket socket;
    // Checks that a peer with bytes queued keeps taking them.
    boost::asio::steady_timer stallTimer;
};

}  // namespace Vesk::VeskConsole::Detail
