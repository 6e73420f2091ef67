#pragma once
// The process's I/O threads (asynchronous socket completions and request deadlines) and
// work threads (dispatching complete requests and writing their answers).
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <future>
#include <thread>
#include <vector>

namespace Vesk::VeskConsole::Detail {

struct NetContext {
    NetContext();
    ~NetContext();
    static NetContext& Instance();

    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
    std::vector<std::thread> ioThreads;
    // The work threads run what `work` is handed; each opens its alternate signal stack
    // first, as every thread of ours does.
    boost::asio::io_context work;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> workGuard;
    std::vector<std::thread> workThreads;
};

}  // namespace Vesk::VeskConsole::Detail
