#pragma once
// A small HTTP/1.1 server on 127.0.0.1, port 0, for tests and benchmarks of the HTTP
// stand-in. One thread accepts; each connection gets a thread and is kept alive. It is
// bounded: it answers at most `maxRequests` requests, a held request waits at most
// `holdLimit`, and the destructor closes everything and joins every thread.
//
// Threads: the stop flag and the request log are read and written under `mutex_`; only the
// accept thread uses the acceptor until it is joined; Stop only shuts a connection's socket
// down (a system call on its descriptor), and the connection's own thread closes it, both
// under `mutex_`.
//
// Routes:
//   /echo     200, body "<METHOD> <target>\n<X-Test header>\n<request body>", header X-Reply: yes
//   /bytes/N  200, N bytes of 'a'..'z' repeating (several body chunks when N is large)
//   /hold     answers only when the server stops or holdLimit passes (a slow server)
//   /jsonrpc  a JSON-RPC 2.0 responder: a call or a batch; method "fail" answers an error
//   other     404
// A query ("?session_key=...") does not change the route.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

namespace TestHttp {

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const int maxRequests = 5000,
                                const std::chrono::milliseconds holdLimit = std::chrono::milliseconds(10000))
        : maxRequests_(maxRequests), holdLimit_(holdLimit), acceptor_(io_) {
        namespace asio = boost::asio;
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        acceptThread_ = std::thread([this] { Accept(); });
    }

    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            if (stopped_) {
                return;
            }
            stopped_ = true;
        }
        released_.notify_all();
        boost::system::error_code ignored;
        {
            // A blocking accept does not return when the acceptor closes: a last connection wakes it.
            boost::asio::ip::tcp::socket wake(io_);
            wake.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_), ignored);
            if (acceptThread_.joinable()) {
                acceptThread_.join();
            }
        }
        acceptor_.close(ignored);
        {
            const std::lock_guard lock(mutex_);
            for (auto& socket : sockets_) {
                // Wakes the connection's blocking read; its thread closes the socket.
                socket->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            }
        }
        for (auto& thread : connections_) {
            thread.join();
        }
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Requests() const { return requests_.load(); }
    int Connections() const { return connectionCount_.load(); }
    // The target of the last request, query included.
    std::string LastTarget() {
        const std::lock_guard lock(mutex_);
        return lastTarget_;
    }

private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    void Accept() {
        for (;;) {
            auto socket = std::make_shared<boost::asio::ip::tcp::socket>(io_);
            boost::system::error_code error;
            acceptor_.accept(*socket, error);
            if (error) {
                return;
            }
            const std::lock_guard lock(mutex_);
            if (stopped_) {
                return;
            }
            ++connectionCount_;
            sockets_.push_back(socket);
            connections_.emplace_back([this, socket] {
                Serve(*socket);
                const std::lock_guard closing(mutex_);  // Stop may be shutting it down
                boost::system::error_code ignored;
                socket->close(ignored);
            });
        }
    }

    void Serve(boost::asio::ip::tcp::socket& socket) {
        namespace http = boost::beast::http;
        boost::beast::flat_buffer buffer;
        for (;;) {
            Request request;
            boost::system::error_code error;
            http::read(socket, buffer, request, error);
            if (error || ++requests_ > maxRequests_) {
                return;
            }
            Response response = Answer(request);
            response.keep_alive(request.keep_alive());
            response.prepare_payload();
            http::write(socket, response, error);
            if (error || !request.keep_alive()) {
                return;
            }
        }
    }

    Response Answer(const Request& request) {
        namespace http = boost::beast::http;
        Response response(http::status::ok, request.version());
        const std::string full(request.target());
        {
            const std::lock_guard lock(mutex_);
            lastTarget_ = full;
        }
        const std::string target = full.substr(0, full.find('?'));  // routes ignore the query
        if (target == "/echo") {
            response.set("X-Reply", "yes");
            const auto test = request.find("X-Test");
            response.body() = std::string(request.method_string()) + " " + target + "\n" +
                              (test != request.end() ? std::string(test->value()) : std::string()) + "\n" + request.body();
        } else if (target.rfind("/bytes/", 0) == 0) {
            const std::size_t count = std::stoul(target.substr(7));
            std::string body(count, 'a');
            for (std::size_t i = 0; i < count; ++i) {
                body[i] = static_cast<char>('a' + i % 26);
            }
            response.body() = std::move(body);
        } else if (target == "/hold") {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, holdLimit_, [this] { return stopped_; });
            response.body() = "late";
        } else if (target == "/jsonrpc") {
            response.set(http::field::content_type, "application/json");
            response.body() = JsonRpc(request.body());
        } else {
            response.result(http::status::not_found);
        }
        return response;
    }

    static nlohmann::json Call(const nlohmann::json& call) {
        nlohmann::json answer = {{"jsonrpc", "2.0"}, {"id", call.value("id", nlohmann::json())}};
        const std::string method = call.value("method", std::string());
        if (method == "fail") {
            answer["error"] = {{"code", -32601}, {"message", "Method not found"}, {"data", {{"method", method}}}};
        } else {
            answer["result"] = {{"method", method}, {"params", call.value("params", nlohmann::json())}};
        }
        return answer;
    }

    static std::string JsonRpc(const std::string& body) {
        const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
        if (parsed.is_discarded()) {
            return nlohmann::json({{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", -32700}, {"message", "Parse error"}}}}).dump();
        }
        if (parsed.is_array()) {
            nlohmann::json answers = nlohmann::json::array();
            for (const auto& call : parsed) {
                answers.push_back(Call(call));
            }
            return answers.dump();
        }
        return Call(parsed).dump();
    }

    const int maxRequests_;
    const std::chrono::milliseconds holdLimit_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopped_ = false;
    std::list<std::shared_ptr<boost::asio::ip::tcp::socket>> sockets_;
    std::list<std::thread> connections_;
    std::atomic<int> requests_{0};
    std::atomic<int> connectionCount_{0};
    std::string lastTarget_;
};

}  // namespace TestHttp
