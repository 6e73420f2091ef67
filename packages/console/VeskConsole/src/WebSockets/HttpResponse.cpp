/*
 * Builds an HTTP answer and writes it to the stream: the head once, then an optional body, then
 * the close. Send does all of this in one call, while WriteBody can be called repeatedly and
 * leaves closing to the caller. Two flags guard the order: a second head, or a body after closing,
 * throws a 500 HttpResponseException. Status and headers must be set before the first write to
 * have any effect.
 */
#include "Vesk/VeskConsole/WebSockets/HttpResponse.hpp"

#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"

namespace Vesk::VeskConsole {

HttpResponse::HttpResponse(std::shared_ptr<NetStream> stream) : stream_(std::move(stream)) {}

void HttpResponse::Response(std::int32_t code, std::optional<std::string> reason) {
    Code = code;
    Reason = reason ? std::move(*reason) : HttpUtils::CodeToString(code);
}

void HttpResponse::SetHeader(const std::string& name, const std::string& value) {
    // Replaces a header of exactly the same name, case included, so that repeated calls do not
    // send it twice.
    for (auto& [key, existing] : headers_) {
        if (key == name) {
            existing = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

void HttpResponse::Send(const std::string& text) {
    Send(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void HttpResponse::Send(const std::vector<std::uint8_t>& bytes) {
    // No length is set here; the end of the connection marks the end of the body.
    SetHeader("Connection", "close");
    WriteHeaders();
    if (!bytes.empty() && !omitBody_) stream_->Write(bytes.data(), bytes.size());
    Close();
}

void HttpResponse::WriteBody(const std::uint8_t* data, std::size_t size) {
    if (isClosed_) throw HttpResponseException(500);
    if (!headersWritten_) WriteHeaders();
    if (size > 0 && !omitBody_) stream_->Write(data, size);
}

void HttpResponse::Reject(std::int32_t code) {
    Response(code);
    SetHeader("Connection", "close");
    WriteHeaders();
    Close();
}

void HttpResponse::Redirect(const std::string& url) {
    Response(301);
    SetHeader("Location", url);
    SetHeader("Connection", "close");
    WriteHeaders();
    Close();
}

void HttpResponse::Close() {
    // Makes repeated calls harmless, such as a handler closing after Send.
    if (isClosed_) return;
    try {
        if (!headersWritten_) WriteHeaders();
    } catch (const IoError&) {
        // The peer is gone; closing is all that is left to do.
    }
    // The connection ends once the queued answer has gone out.
    if (stream_) stream_->CloseWhenSent();
    isClosed_ = true;
}

// Unlike Close, sends no head and does not wait for queued data.
void HttpResponse::Abort() {
    if (stream_) stream_->Close();
    isClosed_ = true;
}

void HttpResponse::WriteHeaders() {
    if (headersWritten_ || isClosed_) throw HttpResponseException(500);
    // Set before the write, so that Close does not try the head again after a failed write.
    headersWritten_ = true;
    // Status line and headers go out in one write. CR and LF are dropped from every
    // value so that no text can split the answer.
    auto clean = [](const std::string& text) {
        // For example, "a\r\nb" becomes "ab" and stays on one header line.
        std::string out;
        for (const char c : text)
            if (c != '\r' && c != '\n') out += c;
        return out;
    };
    std::string head = "HTTP/1.1 " + std::to_string(Code) + " " + clean(Reason) + "\r\n";
    for (const auto& [name, value] : headers_) head += clean(name) + ": " + clean(value) + "\r\n";
    head += "\r\n";
    stream_->Write(head);
}

std::shared_ptr<NetStream> HttpResponse::DetachStream() {
    // Marked closed first, so that later Close calls return early and leave the stream to its new
    // owner.
    isClosed_ = true;
    return std::move(stream_);
}

}  // namespace Vesk::VeskConsole
