#pragma once
// The answer to one HTTP request, written on the request's own connection. Writing only
// queues the bytes on the connection (NetStream), so no thread waits for the peer here.
// Every answer except the WebSocket upgrade closes the connection once it is sent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/VeskConsole/WebSockets/NetStream.hpp"

namespace Vesk::VeskConsole {

class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<NetStream> stream);

    std::int32_t Code = 200;
    std::string Reason = "OK";

    // Sets code and reason; no reason takes the code's standard text.
    void Response(std::int32_t code, std::optional<std::string> reason = std::nullopt);
    // Adds or replaces a header; headers are written in insertion order.
    void SetHeader(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& Headers() const noexcept { return headers_; }

    // "Connection: close", the headers, the bytes, then Close.
    void Send(const std::string& text);
    void Send(const std::vector<std::uint8_t>& bytes);
    // The answer to a HEAD request: headers (with the length the body would have), no body.
    void OmitBody() noexcept { omitBody_ = true; }
    // Writes a body part, writing the headers first when they are not out yet.
    void WriteBody(const std::uint8_t* data, std::size_t size);
    void Reject(std::int32_t code);
    void Redirect(const std::string& url);
    // Writes the headers when not yet out, then closes the stream once they and the body
    // are sent; idempotent.
    void Close();
    // Closes the stream now, dropping what is not yet sent.
    void Abort();
    // Throws HttpResponseException(500) when already written or closed.
    void WriteHeaders();

    bool HeadersWritten() const noexcept { return headersWritten_; }
    // The connection; throws IoError once detached.
    NetStream& Stream() const {
        if (!stream_) throw IoError("the connection is detached");
        return *stream_;
    }
    bool IsClosed() const noexcept { return isClosed_; }
    // Leaves the stream open for the WebSocket that takes it over.
    std::shared_ptr<NetStream> DetachStream();

private:
    std::shared_ptr<NetStream> stream_;
    std::vector<std::pair<std::string, std::string>> headers_;
    bool headersWritten_ = false;
    bool isClosed_ = false;
    bool omitBody_ = false;
};

}  // namespace Vesk::VeskConsole
