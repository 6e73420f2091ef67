#pragma once
// Where the HTTP layer hands its requests: plain requests, WebSocket upgrade requests,
// and the open and close of sockets. Handlers are set up before the listener starts.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Vesk::VeskConsole {

class HttpRequest;
class WebSocket;

// Lets callbacks that pool threads may still run outlive their owner safely: a callback
// runs only while the guard is alive, and Kill waits for a running one to finish.
class CallbackGuard {
public:
    template <typename F>
    void Run(F&& callback) {
        const std::lock_guard lock(mutex_);
        if (alive_) callback();
    }
    void Kill() {
        const std::lock_guard lock(mutex_);
        alive_ = false;
    }

private:
    std::recursive_mutex mutex_;
    bool alive_ = true;
};

class Dispatcher {
public:
    using RequestHandler = std::function<void(const std::shared_ptr<HttpRequest>&)>;
    using SocketHandler = std::function<void(const std::shared_ptr<WebSocket>&)>;

    std::vector<RequestHandler> OnWebRequest;
    // HEAD is dispatched like GET, its response carrying the headers without the body (the
    // page port); false: HEAD answers 405 (the WebSocket port).
    bool AnswerHead = false;
    std::vector<SocketHandler> OnSocketRequest;
    std::vector<SocketHandler> OnSocketOpen;
    std::vector<SocketHandler> OnSocketClose;

    void SocketOpen(const std::shared_ptr<WebSocket>& ws) const {
        for (const SocketHandler& handler : OnSocketOpen) handler(ws);
    }
    void SocketClose(const std::shared_ptr<WebSocket>& ws) const {
        for (const SocketHandler& handler : OnSocketClose) handler(ws);
    }
};

}  // namespace Vesk::VeskConsole
