/*
 * Parses one HTTP request incrementally from byte chunks of any size. Feed routes bytes to the
 * head, which is collected line by line, and then to the body once EndHead has found a POST with a
 * usable length. Parsing stops in a complete state or in a failed one that carries an HTTP status
 * code. Partial lines, the head's byte count and the body so far live in members, so a request may
 * be split at any point.
 */
#include "Vesk/VeskConsole/Http/HttpRequestParser.hpp"

#include <algorithm>
#include <charconv>

namespace Vesk::VeskConsole {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Returns how many bytes were consumed, which is less than size when the request completes or
// fails early. The caller keeps the rest.
std::size_t HttpRequestParser::Feed(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size && status_ == Status::NeedMore)
        used += inBody_ ? FeedBody(data + used, size - used) : FeedHead(data + used, size - used);
    return used;
}

void HttpRequestParser::EndOfStream() {
    // A request already complete or failed keeps its result when the stream ends.
    if (status_ == Status::NeedMore) Fail(408);
}

void HttpRequestParser::Fail(std::int32_t code) {
    status_ = Status::Failed;
    errorCode_ = code;
}

// Up to and including one line end, within the head's budget. Lines are read as 7-bit
// text; a CR before the LF is dropped, a bare LF ends a line too.
std::size_t HttpRequestParser::FeedHead(const std::uint8_t* data, std::size_t size) {
    const std::size_t budget = HeaderBufferSize - headBytes_;
    const std::size_t window = std::min(size, budget);
    const std::uint8_t* const lf = std::find(data, data + window, std::uint8_t{'\n'});
    // The extra one counts the line feed itself, if it was found inside the window.
    const std::size_t taken = static_cast<std::size_t>(lf - data) + (lf != data + window ? 1 : 0);
    for (const std::uint8_t* at = data; at != lf; ++at) line_ += static_cast<char>(*at & 0x7F);
    headBytes_ += taken;
    if (lf == data + window) {
        // The budget ran out before a line end. If an earlier line used it up exactly, the window
        // is empty and this still fails, so Feed cannot loop without progress. Otherwise the
        // partial line waits in line_ for the next chunk.
        if (headBytes_ >= HeaderBufferSize) Fail(413);
        return taken;
    }
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    std::string line;
    // Leaves line_ empty for the next line before this one is handled.
    line.swap(line_);
    OnLine(line);
    return taken;
}

void HttpRequestParser::OnLine(const std::string& line) {
    if (!sawRequestLine_) {
        sawRequestLine_ = true;
        ParseRequestLine(line);
        return;
    }
    if (line.empty()) {
        EndHead();
        return;
    }
    ParseHeader(line);
}

// Split at spaces into at most four pieces, dropping empty ones; only three is valid.
void HttpRequestParser::ParseRequestLine(const std::string& line) {
    if (line.empty()) return Fail(400);
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos <= line.size() && pieces.size() < 4) {
        const std::size_t space = line.find(' ', pos);
        // With three pieces in hand, whatever remains becomes a fourth and makes the line invalid.
        if (pieces.size() == 3 || space == std::string::npos) {
            std::string rest = line.substr(pos);
            if (!rest.empty()) pieces.push_back(std::move(rest));
            break;
        }
        if (space > pos) pieces.push_back(line.substr(pos, space - pos));
        pos = space + 1;
    }
    if (pieces.size() != 3) return Fail(400);
    request_.Method = pieces[0];
    const std::string& target = pieces[1];
    // A target of "/a?x=1" gives the URL "/a" and the query "x=1". Without a question mark, substr
    // up to npos keeps the whole target.
    const std::size_t question = target.find('?');
    request_.URL = target.substr(0, question);
    request_.QueryParameters = question == std::string::npos ? std::string{} : target.substr(question + 1);
}

void HttpRequestParser::ParseHeader(const std::string& line) {
    const std::size_t colon = line.find(':');
    // Splits at the first colon, so "Host: a:80" keeps "a:80" as its value. Both sides must hold
    // something besides whitespace.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= line.size()) return Fail(400);
    std::string name = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (name.empty() || value.empty()) return Fail(400);
    // A repeated header replaces the earlier value.
    request_.Headers[std::move(name)] = std::move(value);
}

void HttpRequestParser::EndHead() {
    // Other methods complete at the blank line whatever their headers say, and bytes after it are
    // left to the caller.
    if (request_.Method != "POST") {
        status_ = Status::Complete;
        return;
    }
    const auto& headers = request_.Headers;
    const auto encoding = headers.find("Content-Encoding");
    if ((encoding != headers.end() && encoding->second != "identity") || headers.count("Transfer-Encoding") > 0)
        return Fail(501);
    const auto lengthHeader = headers.find("Content-Length");
    if (lengthHeader == headers.end()) return Fail(411);
    std::int32_t length = 0;
    const std::string& text = lengthHeader->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole value must be a number: "12a" stops early, a value too large for 32 bits reports
    // an error, and "-1" parses but is refused as negative.
    if (error != std::errc{} || end != text.data() + text.size() || length < 0) return Fail(400);
    if (length == 0) {
        status_ = Status::Complete;
        return;
    }
    // A limit of zero or less means no limit.
    if (bodyLimit_ > 0 && length > bodyLimit_) return Fail(413);
    // The body grows as its bytes arrive: a length alone reserves nothing.
    request_.Body.emplace();
    bodyLength_ = static_cast<std::size_t>(length);
    inBody_ = true;
}

std::size_t HttpRequestParser::FeedBody(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t>& body = *request_.Body;
    // Stops at the declared length, so bytes that follow the body are not swallowed.
    const std::size_t take = std::min(size, bodyLength_ - body.size());
    body.insert(body.end(), data, data + take);
    if (body.size() == bodyLength_) status_ = Status::Complete;
    return take;
}

}  // namespace Vesk::VeskConsole
