/*
 * Takes one parsed HTTP request, picks a path by its method and hands it to the dispatcher's
 * handlers, either as a plain request or as a WebSocket. Handlers and helpers signal a refusal by
 * throwing HttpResponseException, which Serve turns into a status answer. The request and its
 * response share one stream. Objects must be owned by a shared_ptr before Serve is called, since
 * dispatching uses shared_from_this.
 */
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"

#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"

namespace Vesk::VeskConsole {

std::atomic<std::int32_t> HttpRequest::LimitPostSize{0};
std::atomic<std::uint32_t> HttpRequest::sNextID{0};

// The atomic increment gives requests created on different threads different numbers, until the
// counter wraps.
HttpRequest::HttpRequest() : ID(sNextID.fetch_add(1)) {}

std::string HttpRequest::Header(const std::string& name) const {
    const auto it = Headers.find(name);
    return it == Headers.end() ? std::string{} : it->second;
}

void HttpRequest::Serve(ParsedRequest parsed, std::shared_ptr<NetStream> stream,
                        std::shared_ptr<Dispatcher> dispatcher) {
    dispatcher_ = std::move(dispatcher);
    stream_ = std::move(stream);
    // Created before the try block, because every handler below it except the one for IoError uses
    // the response.
    response_ = std::make_unique<HttpResponse>(stream_);
    Method = std::move(parsed.Method);
    URL = std::move(parsed.URL);
    QueryParameters = std::move(parsed.QueryParameters);
    Headers = std::move(parsed.Headers);
    Body = std::move(parsed.Body);
    try {
        if (Method == "GET") {
            if (IsUpgradeRequest())
                DispatchWebSocket();
            else
                DispatchRequest();
        } else if (Method == "POST") {
            DispatchRequest();
        } else if (Method == "HEAD" && dispatcher_ && dispatcher_->AnswerHead) {
            // Set before dispatch, so that handlers can answer as for GET while the body is held
            // back.
            response_->OmitBody();
            DispatchRequest();
        } else if (Method == "OPTIONS") {
            AnswerOptions();
        } else {
            throw HttpResponseException(ResponseCode::MethodNotAllowed);
        }
    } catch (const HttpResponseException& error) {
        try {
            // A status can be sent only while no head has gone out; after that the connection is
            // cut instead.
            if (!response_->IsClosed() && !response_->HeadersWritten())
                response_->Reject(error.Code());
            else
                response_->Abort();
        } catch (...) {
            response_->Abort();
        }
    } catch (const IoError&) {
        // The stream itself has failed, so no answer is attempted.
        stream_->Close();
    } catch (...) {
        response_->Abort();
    }
}

// Answers on a bare stream, without a request object or dispatcher.
void HttpRequest::Refuse(const std::shared_ptr<NetStream>& stream, std::int32_t code) {
    HttpResponse response(stream);
    try {
        response.Reject(code);
    } catch (...) {
        response.Abort();
    }
}

// False sends the GET down the plain request path. A wrong version throws instead, with the header
// set first so that the refusal names version 13.
bool HttpRequest::IsUpgradeRequest() {
    const std::string connection = Header("Connection");
    if (connection != "Upgrade" && connection != "keep-alive, Upgrade") return false;
    if (Header("Upgrade") != "websocket") return false;
    if (Header("Sec-WebSocket-Version") != "13") {
        response_->SetHeader("Sec-WebSocket-Version", "13");
        throw HttpResponseException(ResponseCode::UpgradeRequired);
    }
    return true;
}

void HttpRequest::DispatchWebSocket() {
    if (!dispatcher_ || dispatcher_->OnSocketRequest.empty()) throw HttpResponseException(ResponseCode::NotFound);
    const auto ws = std::make_shared<WebSocket>(shared_from_this());
    // All handlers receive the same socket, in list order; an exception from one skips the rest
    // and reaches Serve.
    for (const Dispatcher::SocketHandler& handler : dispatcher_->OnSocketRequest) handler(ws);
}

void HttpRequest::DispatchRequest() {
    if (!dispatcher_ || dispatcher_->OnWebRequest.empty()) throw HttpResponseException(ResponseCode::NotFound);
    const auto self = shared_from_this();
    for (const Dispatcher::RequestHandler& handler : dispatcher_->OnWebRequest) handler(self);
}

// The pre-flight answer names the headers a page may send, and no allowed origin: only
// the console's own page, served from the same origin, is meant to call the console.
void HttpRequest::AnswerOptions() {
    response_->SetHeader("Access-Control-Allow-Headers",
                         "Content-Type, Access-Control-Allow-Headers, Authorization, X-Requested-With");
    // Nothing has been written yet, so Close sends the head, with no body.
    response_->Close();
}

}  // namespace Vesk::VeskConsole
