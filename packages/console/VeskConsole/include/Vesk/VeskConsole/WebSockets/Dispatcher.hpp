#pragma once
// Where the HTTP layer hands its requests: plain requests, WebSocket upgrade requests,
// and the open and close of sockets. Handlers are set up before the listener starts.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Vesk::VeskConsole {

class HttpRequest;
class WebSocket;
struct ParsedRequest;

// Lets callbacks that pool threads may still run outlive their owner safely: a callback
// runs only while the guard is alive, and Kill waits for running ones to finish. Callbacks
// of one guard run side by side (one port's slow exchange never waits for another's); a
// callback may run another of the same guard, and a Kill from inside one waits only for
// the others.
class CallbackGuard {
public:
    template <typename F>
    void Run(F&& callback) {
        {
            const std::lock_guard lock(mutex_);
            if (!alive_) return;
            ++running_;
        }
        const Running running(*this);
        callback();
    }
    void Kill() {
        std::unique_lock lock(mutex_);
        alive_ = false;
        const std::size_t own = OwnRuns();
        finished_.wait(lock, [&] { return running_ == own; });
    }

private:
    // Marks the calling thread inside one of this guard's callbacks until it returns.
    class Running {
    public:
        explicit Running(CallbackGuard& guard) : guard_(guard) { Stack().push_back(&guard); }
        ~Running() {
            Stack().pop_back();
            {
                const std::lock_guard lock(guard_.mutex_);
                --guard_.running_;
            }
            guard_.finished_.notify_all();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        CallbackGuard& guard_;
    };
    static std::vector<const CallbackGuard*>& Stack() {
        thread_local std::vector<const CallbackGuard*> stack;
        return stack;
    }
    std::size_t OwnRuns() const {
        const auto& stack = Stack();
        return static_cast<std::size_t>(std::count(stack.begin(), stack.end(), this));
    }

    std::mutex mutex_;
    std::condition_variable finished_;
    bool alive_ = true;
    std::size_t running_ = 0;
};

class Dispatcher {
public:
    using RequestHandler = std::function<void(const std::shared_ptr<HttpRequest>&)>;
    using SocketHandler = std::function<void(const std::shared_ptr<WebSocket>&)>;

    // Judges a request as soon as its request line is in (method, URL and query; no
    // headers yet), on an I/O thread: 0 lets it go on, any other status refuses it at once.
    // It lets the listener drop a client without the token before it waits for the rest.
    std::function<std::int32_t(const ParsedRequest&)> CheckRequestLine;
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
