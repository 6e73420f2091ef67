#pragma once
// The HTTP/1.1 request reader of the console's listeners, as a plain byte-stream parser:
// it owns no socket, thread or timer, so the listeners feed it what arrives and a fuzz
// harness feeds it anything.
//
// Feed hands it bytes as they arrive; it takes what belongs to the request and stops at
// the request's end (bytes after it, such as WebSocket frames, stay with the caller).
// EndOfStream says the peer stopped sending. The request line and all headers must fit
// in HeaderBufferSize bytes together. A POST carries a body of Content-Length bytes; other
// methods none. Failures carry the status to answer:
//   400 malformed line, header or length, 408 the stream ended first, 411 POST without a
//   length, 413 head or body too large, 501 a transfer or content encoding.
// The method is not judged here: the dispatcher answers 405.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vesk::VeskConsole {

struct ParsedRequest {
    std::string Method;
    std::string URL;              // the target's path, before the first "?"
    std::string QueryParameters;  // after the first "?", or ""
    std::map<std::string, std::string> Headers;  // names as sent (case-sensitive)
    std::optional<std::vector<std::uint8_t>> Body;
};

class HttpRequestParser {
public:
    static constexpr std::size_t HeaderBufferSize = 8192;
    enum class Status { NeedMore, Complete, Failed };

    // bodyLimit: the largest POST body; 0 or less means no limit.
    explicit HttpRequestParser(std::int32_t bodyLimit = 0) : bodyLimit_(bodyLimit) {}

    // Takes bytes from data[0, size) and answers how many it used; none once the request
    // is complete or has failed.
    std::size_t Feed(const std::uint8_t* data, std::size_t size);
    // The peer ended the stream: a request not yet complete fails with 408.
    void EndOfStream();

    Status State() const noexcept { return status_; }
    // The request line has been read (method, URL and query are in Request()).
    bool HasRequestLine() const noexcept { return sawRequestLine_ && status_ != Status::Failed; }
    // Still in the request line or headers (what a head deadline covers).
    bool InHead() const noexcept { return status_ == Status::NeedMore && !inBody_; }
    // The status to answer once Failed.
    std::int32_t ErrorCode() const noexcept { return errorCode_; }
    const ParsedRequest& Request() const noexcept { return request_; }
    ParsedRequest TakeRequest() { return std::move(request_); }

private:
    std::size_t FeedHead(const std::uint8_t* data, std::size_t size);
    std::size_t FeedBody(const std::uint8_t* data, std::size_t size);
    void Fail(std::int32_t code);
    void OnLine(const std::string& line);
    void ParseRequestLine(const std::string& line);
    void ParseHeader(const std::string& line);
    void EndHead();

    std::int32_t bodyLimit_;
    Status status_ = Status::NeedMore;
    std::int32_t errorCode_ = 0;
    ParsedRequest request_;
    std::string line_;            // the line being read, without its end
    std::size_t headBytes_ = 0;   // bytes of the head taken so far
    bool sawRequestLine_ = false;
    bool inBody_ = false;
    std::size_t bodyLength_ = 0;
};

}  // namespace Vesk::VeskConsole
