#pragma once
// The Asio side of NetStream, shared by the stream and the listener that makes streams.
#include <boost/asio/ip/tcp.hpp>

namespace Vesk::VeskConsole::Detail {

struct NetStreamImpl {
    explicit NetStreamImpl(boost::asio::ip::tcp::socket s) : socket(std::move(s)) {}
    boost::asio::ip::tcp::socket socket;
};

}  // namespace Vesk::VeskConsole::Detail
