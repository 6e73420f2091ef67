#pragma once
// One HTTP request of the console server in flight, from the listener to the route that
// answers it (possibly on the main thread, possibly frames later).
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"

namespace Vesk::VeskConsole {

class RequestContext : public std::enable_shared_from_this<RequestContext> {
public:
    explicit RequestContext(std::shared_ptr<HttpRequest> request);
    RequestContext(const RequestContext&) = delete;
    RequestContext& operator=(const RequestContext&) = delete;

    HttpRequest& Request() { return *request_; }
    HttpResponse& Response() { return request_->Response(); }

    // The request's path, percent-unescaped; "/" reads as "/index.html".
    const std::string path;
    // The matching route's match over `path`, set just before its callback runs.
    std::smatch match;
    // Set by a callback that declines the request: the next route is tried.
    bool pass = false;
    int currentRoute = 0;
    // True: the request ends as soon as its handler returns. A handler that answers later
    // clears it and calls Dispose itself.
    bool disposeAutomaticaly = true;

    // A query parameter, percent-unescaped once; absent when not given.
    std::optional<std::string> Query(const std::string& name) const;

    // Ends the response (headers, when not yet out, then the connection closes).
    void Dispose();

    static std::string UrlDecode(const std::string& text);
    // A parameter of a raw query text, read as Query reads it (the first of a repeated
    // name counts).
    static std::optional<std::string> QueryValue(const std::string& query, const std::string& name);
    // Percent-encodes every byte of a path but letters, digits, "-._~" and "/".
    static std::string UrlEncodePath(const std::string& path);

private:
    std::shared_ptr<HttpRequest> request_;
    std::map<std::string, std::string> query_;
};

// Writing bodies on a console response. Every body carries its length.
struct ResponseExtension {
    // An empty input writes nothing at all (no type, no length, no body).
    static void WriteString(HttpResponse& response, const std::string& input, const std::string& type);
    static void WriteBytes(HttpResponse& response, const std::vector<std::uint8_t>& bytes, const std::string& type);
    // Streams the file in chunks of 65,536 bytes, waiting for the peer to take them (for a
    // work thread only); `download` adds the attachment header
    // (a name it cannot carry: HttpResponseException 400, before anything is written).
    static void WriteFile(HttpResponse& response, const std::string& path, const std::string& type, bool download);
    // Sets "Content-disposition: attachment; filename="name"", the name quoted with its
    // quotes and backslashes escaped; throws HttpResponseException(400) for a name holding
    // a control character, which no header can carry.
    static void SetAttachment(HttpResponse& response, const std::string& fileName);
};

}  // namespace Vesk::VeskConsole
