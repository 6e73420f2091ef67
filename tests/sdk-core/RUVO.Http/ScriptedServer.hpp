#pragma once
// A raw HTTP server on 127.0.0.1, port 0, whose answers a test scripts byte by byte: a
// status and body of its choice, a server that accepts and never answers, one that
// trickles. Each connection gets a thread that reads one request (headers and a body of
// Content-Length bytes), records its raw text and runs the script. Stop (or the
// destructor) wakes every waiting script, closes every socket and joins every thread.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace TestHttp {

class ScriptedServer {
public:
    class Connection {
    public:
        Connection(ScriptedServer& server, const int fd, std::string request)
            : server_(server), fd_(fd), request_(std::move(request)) {}
        // The raw request: request line, headers, blank line, body.
        const std::string& Request() const { return request_; }
        std::string Body() const {
            const auto end = request_.find("\r\n\r\n");
            return end == std::string::npos ? std::string() : request_.substr(end + 4);
        }
        // Writes bytes as they are; false once the peer has gone.
        bool Send(const std::string_view bytes) const {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t wrote = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (wrote <= 0) {
                    return false;
                }
                done += static_cast<std::size_t>(wrote);
            }
            return true;
        }
        // A complete answer that closes the connection.
        bool Answer(const int status, const std::string& body, const std::string& contentType = "application/json") const {
            return Send("HTTP/1.1 " + std::to_string(status) + " Scripted\r\nContent-Type: " + contentType +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        }
        // Waits, sending nothing, until the client closes the connection or the time
        // passes; true when the client closed it.
        bool WaitForClientToClose(const std::chrono::milliseconds limit) const {
            pollfd watched{fd_, POLLIN | POLLRDHUP, 0};
            char byte = 0;
            return ::poll(&watched, 1, static_cast<int>(limit.count())) == 1 && ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
        }
        // Waits until the server stops or the time passes; true when it stopped.
        bool WaitForStop(const std::chrono::milliseconds limit) const { return server_.WaitForStop(limit); }

    private:
        ScriptedServer& server_;
        int fd_;
        std::string request_;
    };
    using Script = std::function<void(Connection&)>;

    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            std::abort();
        }
        port_ = ntohs(address.sin_port);
        acceptThread_ = std::thread([this] { Accept(); });
    }
    ~ScriptedServer() { Stop(); }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<std::string> Requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            if (stopped_) {
                return;
            }
            stopped_ = true;
            for (const int fd : sockets_) {
                ::shutdown(fd, SHUT_RDWR);
            }
        }
        stoppedSignal_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        acceptThread_.join();
        for (std::thread& thread : connections_) {
            thread.join();
        }
        for (const int fd : sockets_) {
            ::close(fd);
        }
        ::close(listener_);
    }

private:
    bool WaitForStop(const std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return stoppedSignal_.wait_for(lock, limit, [this] { return stopped_; });
    }

    void Accept() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                return;
            }
            const std::lock_guard lock(mutex_);
            if (stopped_) {
                ::close(fd);
                return;
            }
            sockets_.push_back(fd);
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads the headers, then Content-Length bytes of body; empty when the peer goes first.
    static std::string ReadRequest(const int fd) {
        std::string text;
        char buffer[4096];
        std::size_t wanted = std::string::npos;
        while (wanted == std::string::npos || text.size() < wanted) {
            const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return {};
            }
            text.append(buffer, static_cast<std::size_t>(got));
            const auto end = text.find("\r\n\r\n");
            if (wanted == std::string::npos && end != std::string::npos) {
                std::size_t length = 0;
                const auto header = text.find("Content-Length:");
                if (header != std::string::npos && header < end) {
                    length = std::strtoul(text.c_str() + header + 15, nullptr, 10);
                }
                wanted = end + 4 + length;
            }
        }
        return text;
    }

    void Serve(const int fd) {
        std::string request = ReadRequest(fd);
        if (!request.empty()) {
            {
                const std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            Connection connection(*this, fd, std::move(request));
            script_(connection);
        }
        ::shutdown(fd, SHUT_RDWR);
        // Closed at Stop, so a descriptor number is never reused while Stop may shut it down.
    }

    Script script_;
    int listener_ = -1;
    unsigned short port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stoppedSignal_;
    bool stopped_ = false;
    std::vector<int> sockets_;
    std::list<std::thread> connections_;
    std::vector<std::string> requests_;
};

}  // namespace TestHttp
