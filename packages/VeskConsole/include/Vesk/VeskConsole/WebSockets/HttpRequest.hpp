#pragma once
// One HTTP/1.1 request read from an accepted connection: request line, headers and an
// optional body, then handed to the dispatcher as a plain request or a WebSocket upgrade.
//
// The request line and all headers must fit in HeaderBufferSize bytes together; each read
// waits at most the listener's time-out. Failures answer with the status of the table:
// 400 malformed, 405 other methods, 408 connection ended, 411 POST without length,
// 413 too large, 426 wrong WebSocket version, 501 encoded body, 404 no handler.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/VeskConsole/WebSockets/HttpResponse.hpp"

namespace Vesk::VeskConsole {

class Dispatcher;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    // Largest accepted body; 0 or less means no limit.
    static std::atomic<std::int32_t> LimitPostSize;
    static constexpr std::int32_t HeaderBufferSize = 8192;

    HttpRequest();

    std::uint32_t ID = 0;
    std::string Method;
    std::string URL;
    std::string QueryParameters;
    std::map<std::string, std::string> Headers;
    std::optional<std::vector<std::uint8_t>> Body;

    // The value, or "" when absent (names are case-sensitive).
    std::string Header(const std::string& name) const;
    HttpResponse& Response() { return *response_; }
    const std::shared_ptr<Dispatcher>& Dispatch() const noexcept { return dispatcher_; }
    const std::shared_ptr<NetStream>& GetStream() const noexcept { return stream_; }

    // Reads and dispatches the request on the calling thread.
    void Process(std::shared_ptr<NetStream> stream, std::shared_ptr<Dispatcher> dispatcher, int readTimeoutMs);

private:
    std::string ReadLine();
    void ReadRequest();
    void ReadHeaders();
    void ReadBody();
    bool IsUpgradeRequest();
    void DispatchWebSocket();
    void DispatchRequest();
    void AnswerOptions();

    static std::atomic<std::uint32_t> sNextID;

    std::shared_ptr<NetStream> stream_;
    std::shared_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<HttpResponse> response_;
    std::vector<std::uint8_t> buffer_;
    std::size_t bufferPos_ = 0;
    std::size_t bufferedBytes_ = 0;
    int readTimeoutMs_ = 3000;
};

}  // namespace Vesk::VeskConsole
