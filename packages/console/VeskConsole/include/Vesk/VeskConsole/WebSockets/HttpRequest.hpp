#pragma once
// One HTTP/1.1 request of a connection, once HttpRequestParser has read it whole: handed
// to the dispatcher as a plain request or a WebSocket upgrade, on a listener work thread.
//
// Dispatch answers 405 for other methods (and for HEAD where the dispatcher does not take
// it), 426 for a wrong WebSocket version and 404 with no handler; a refused request (see
// HttpRequestParser for its statuses) is answered by Refuse.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/VeskConsole/Http/HttpRequestParser.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpResponse.hpp"

namespace Vesk::VeskConsole {

class Dispatcher;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    // Largest accepted body; 0 or less means no limit.
    static std::atomic<std::int32_t> LimitPostSize;
    static constexpr std::int32_t HeaderBufferSize = static_cast<std::int32_t>(HttpRequestParser::HeaderBufferSize);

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

    // Dispatches a parsed request on the calling thread.
    void Serve(ParsedRequest parsed, std::shared_ptr<NetStream> stream, std::shared_ptr<Dispatcher> dispatcher);
    // Answers `code` with no body and closes the connection.
    static void Refuse(const std::shared_ptr<NetStream>& stream, std::int32_t code);

private:
    bool IsUpgradeRequest();
    void DispatchWebSocket();
    void DispatchRequest();
    void AnswerOptions();

    static std::atomic<std::uint32_t> sNextID;

    std::shared_ptr<NetStream> stream_;
    std::shared_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<HttpResponse> response_;
};

}  // namespace Vesk::VeskConsole
