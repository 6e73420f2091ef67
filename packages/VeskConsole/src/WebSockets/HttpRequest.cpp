/*
 * Serves one HTTP request per object, from raw bytes on a stream to the handlers of a dispatcher.
 * Process drives it: the request line is parsed first, then the headers, then a body for POST, and
 * the method decides which handlers run. The parsing steps share buffer_, with bufferPos_ marking
 * the next unread byte and bufferedBytes_ the end of what has arrived, so they must run in that
 * order. A step refuses a request by throwing HttpResponseException, which Process turns into the
 * answer.
 */
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"

namespace Vesk::VeskConsole {

// Largest accepted POST body in bytes; zero or less means no limit.
std::atomic<std::int32_t> HttpRequest::LimitPostSize{0};
std::atomic<std::uint32_t> HttpRequest::sNextID{0};

namespace {

// Strips blanks at both ends; text made only of blanks gives an empty string, which ReadHeaders
// rejects.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// fetch_add returns the value before the increment, so the first request gets ID 0, and requests
// created on different threads still get distinct IDs until the counter wraps.
HttpRequest::HttpRequest() : ID(sNextID.fetch_add(1)) {}

// An absent header reads as an empty string. ReadHeaders refuses empty values, so the two cases
// cannot be confused for a parsed request.
std::string HttpRequest::Header(const std::string& name) const {
    const auto it = Headers.find(name);
    return it == Headers.end() ? std::string{} : it->second;
}

void HttpRequest::Process(std::shared_ptr<NetStream> stream, std::shared_ptr<Dispatcher> dispatcher,
                          int readTimeoutMs) {
    dispatcher_ = std::move(dispatcher);
    stream_ = std::move(stream);
    readTimeoutMs_ = readTimeoutMs;
    // Built from the stream_ member because the parameter has been moved from, and before the try
    // block because the catch clauses use it.
    response_ = std::make_unique<HttpResponse>(stream_);
    buffer_.assign(HeaderBufferSize, 0);
    bufferPos_ = 0;
    bufferedBytes_ = 0;
    try {
        ReadRequest();
        ReadHeaders();
        if (Method == "GET") {
            if (IsUpgradeRequest())
                DispatchWebSocket();
            else
                DispatchRequest();
        } else if (Method == "POST") {
            ReadBody();
            DispatchRequest();
        } else if (Method == "HEAD" && dispatcher_ && dispatcher_->AnswerHead) {
            // Called before dispatch so that it is in force when a handler writes. With no
            // dispatcher or AnswerHead off, HEAD ends in the MethodNotAllowed branch.
            response_->OmitBody();
            DispatchRequest();
        } else if (Method == "OPTIONS") {
            AnswerOptions();
        } else {
            throw HttpResponseException(ResponseCode::MethodNotAllowed);
        }
    } catch (const HttpResponseException& error) {
        // An error status can only be sent while no headers have gone out; after that the response
        // is aborted. Rejecting may itself throw, hence the inner try.
        try {
            if (!response_->IsClosed() && !response_->HeadersWritten())
                response_->Reject(error.Code());
            else
                response_->Abort();
        } catch (...) {
            response_->Abort();
        }
    } catch (const IoError&) {
        stream_->Close();
    } catch (...) {
        response_->Abort();
    }
    // Handlers receive shared ownership of the request, so it may outlive this call; the header
    // buffer is released now.
    buffer_.clear();
    buffer_.shrink_to_fit();
}

// Returns the next line without its LF or CRLF, reading more only when no complete line is
// buffered. Consumed bytes are never moved out, so the request line and all headers together must
// fit in HeaderBufferSize.
std::string HttpRequest::ReadLine() {
    for (;;) {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(bufferPos_);
        const auto end = buffer_.begin() + static_cast<std::ptrdiff_t>(bufferedBytes_);
        const auto lf = std::find(begin, end, std::uint8_t{'\n'});
        if (lf != end) {
            auto lineEnd = lf;
            if (lineEnd != begin && *(lineEnd - 1) == '\r') --lineEnd;
            std::string line;
            // Keeps the low seven bits of each byte, so 0xC3 becomes 0x43, the letter C.
            for (auto it = begin; it != lineEnd; ++it) line += static_cast<char>(*it & 0x7F);
            bufferPos_ = static_cast<std::size_t>(lf - buffer_.begin()) + 1;
            return line;
        }
        if (bufferedBytes_ >= buffer_.size()) throw HttpResponseException(ResponseCode::EntityTooLarge);
        const std::size_t got =
            stream_->ReadSome(buffer_.data() + bufferedBytes_, buffer_.size() - bufferedBytes_, readTimeoutMs_);
        if (got == 0) throw HttpResponseException(ResponseCode::RequestTimeout);
        bufferedBytes_ += got;
    }
}

void HttpRequest::ReadRequest() {
    const std::string line = ReadLine();
    if (line.empty()) throw HttpResponseException(ResponseCode::BadRequest);
    // Split at spaces into at most four pieces, dropping empty ones; only three is valid.
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos <= line.size() && pieces.size() < 4) {
        const std::size_t space = line.find(' ', pos);
        if (pieces.size() == 3 || space == std::string::npos) {
            const std::string rest = line.substr(pos);
            if (!rest.empty()) pieces.push_back(rest);
            break;
        }
        if (space > pos) pieces.push_back(line.substr(pos, space - pos));
        pos = space + 1;
    }
    if (pieces.size() != 3) throw HttpResponseException(ResponseCode::BadRequest);
    Method = pieces[0];
    const std::string& target = pieces[1];
    // "/a?b=1" gives URL "/a" and QueryParameters "b=1". Without a question mark, find returns
    // npos and substr keeps the whole target.
    const std::size_t question = target.find('?');
    URL = target.substr(0, question);
    QueryParameters = question == std::string::npos ? std::string{} : target.substr(question + 1);
}

void HttpRequest::ReadHeaders() {
    for (;;) {
        const std::string line = ReadLine();
        if (line.empty()) return;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= line.size())
            throw HttpResponseException(ResponseCode::BadRequest);
        const std::string name = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        if (name.empty() || value.empty()) throw HttpResponseException(ResponseCode::BadRequest);
        // A repeated name overwrites the earlier value, so the last one wins.
        Headers[name] = value;
    }
}

void HttpRequest::ReadBody() {
    const auto encoding = Headers.find("Content-Encoding");
    if ((encoding != Headers.end() && encoding->second != "identity") || Headers.count("Transfer-Encoding") > 0)
        throw HttpResponseException(ResponseCode::Unimplemented);
    const auto lengthHeader = Headers.find("Content-Length");
    if (lengthHeader == Headers.end()) throw HttpResponseException(ResponseCode::LengthRequired);
    std::int32_t length = 0;
    const std::string& text = lengthHeader->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // Checking end rejects trailing characters such as "12x", and error catches values too large
    // for 32 bits; from_chars accepts a minus sign, so negatives need their own test.
    if (error != std::errc{} || end != text.data() + text.size() || length < 0)
        throw HttpResponseException(ResponseCode::BadRequest);
    if (length == 0) return;
    const std::int32_t limit = LimitPostSize.load();
    if (limit > 0 && length > limit) throw HttpResponseException(ResponseCode::EntityTooLarge);
    std::vector<std::uint8_t> body(static_cast<std::size_t>(length));
    // ReadLine may already have pulled in the start of the body. With a length of 10 and 4 bytes
    // buffered, 4 are copied here and the loop reads the other 6.
    const std::size_t buffered = std::min(bufferedBytes_ - bufferPos_, body.size());
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(bufferPos_), buffered, body.begin());
    buffer_.clear();
    std::size_t filled = buffered;
    while (filled < body.size()) {
        const std::size_t got = stream_->ReadSome(body.data() + filled, body.size() - filled, readTimeoutMs_);
        if (got == 0) throw HttpResponseException(ResponseCode::RequestTimeout);
        filled += got;
    }
    // Assigned only once complete, so a timeout midway leaves Body untouched.
    Body = std::move(body);
}

bool HttpRequest::IsUpgradeRequest() {
    const std::string connection = Header("Connection");
    if (connection != "Upgrade" && connection != "keep-alive, Upgrade") return false;
    if (Header("Upgrade") != "websocket") return false;
    if (Header("Sec-WebSocket-Version") != "13") {
        // Set before the throw, because Process answers through this same response_ object.
        response_->SetHeader("Sec-WebSocket-Version", "13");
        throw HttpResponseException(ResponseCode::UpgradeRequired);
    }
    return true;
}

void HttpRequest::DispatchWebSocket() {
    if (!dispatcher_ || dispatcher_->OnSocketRequest.empty()) throw HttpResponseException(ResponseCode::NotFound);
    // shared_from_this needs the request to be owned by a shared_ptr already, as TcpListener
    // arranges. All handlers get the same WebSocket.
    const auto ws = std::make_shared<WebSocket>(shared_from_this());
    for (const Dispatcher::SocketHandler& handler : dispatcher_->OnSocketRequest) handler(ws);
}

void HttpRequest::DispatchRequest() {
    if (!dispatcher_ || dispatcher_->OnWebRequest.empty()) throw HttpResponseException(ResponseCode::NotFound);
    const auto self = shared_from_this();
    // Handlers run in order on the calling thread; an exception from one skips the rest and
    // reaches Process.
    for (const Dispatcher::RequestHandler& handler : dispatcher_->OnWebRequest) handler(self);
}

// The pre-flight answer names the headers a page may send, and no allowed origin: only
// the console's own page, served from the same origin, is meant to call the console.
void HttpRequest::AnswerOptions() {
    response_->SetHeader("Access-Control-Allow-Headers",
                         "Content-Type, Access-Control-Allow-Headers, Authorization, X-Requested-With");
    // No handler is consulted, so OPTIONS is answered even with a null dispatcher.
    response_->Close();
}

}  // namespace Vesk::VeskConsole
