/*
 * Wraps one HTTP request for the route handlers: the path and query are decoded once at
 * construction, and the response is finished by Dispose. The writing helpers set status, type and
 * length before the body, since headers must precede it. Dispose supplies a zero length where a
 * handler wrote nothing, and closes the response. Files are streamed in chunks at the pace of the
 * peer, while strings and byte arrays go out whole.
 */
#include "Vesk/VeskConsole/Server/RequestContext.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"

namespace Vesk::VeskConsole {

namespace {

std::string PathOf(const HttpRequest& request) {
    // Decoded before the comparison, so "/%66" becomes "/f" and routes see plain text. The bare
    // root stands for the main page.
    const std::string path = RequestContext::UrlDecode(request.URL);
    return path == "/" ? std::string("/index.html") : path;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that isn't a hex digit; UrlDecode then leaves the percent sign as it
    // is.
    return -1;
}

}  // namespace

namespace {

// Raw query text, split at & and =; names and values are unescaped once.
std::map<std::string, std::string> ParseQuery(const std::string& query) {
    std::map<std::string, std::string> parameters;
    std::size_t start = 0;
    // "a=1&&b" gives a = "1" and b = "": the empty pair is skipped and a name without an equals
    // sign gets an empty value. At the last pair end is the text's size, so start passes it and
    // the loop stops.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            // The split is at the first equals sign and before decoding, so "x=1=2" gives "1=2"
            // and an escaped %3D or %26 stays part of its value.
            const std::size_t equals = pair.find('=');
            const std::string name = RequestContext::UrlDecode(pair.substr(0, equals));
            const std::string value =
                equals == std::string::npos ? std::string{} : RequestContext::UrlDecode(pair.substr(equals + 1));
            parameters.emplace(name, value);  // the first of a repeated name counts
        }
        start = end + 1;
    }
    return parameters;
}

}  // namespace

// path reads the request before it is moved into request_, and query_ reads it through request_.
// Members are initialized in the order of their declaration, so that order must stay path,
// request_, query_.
RequestContext::RequestContext(std::shared_ptr<HttpRequest> request)
    : path(PathOf(*request)), request_(std::move(request)), query_(ParseQuery(request_->QueryParameters)) {
    Response().SetHeader("Connection", "close");
}

std::optional<std::string> RequestContext::QueryValue(const std::string& query, const std::string& name) {
    // Parses the text anew on each call; a context's own query is kept in query_ instead.
    const std::map<std::string, std::string> parameters = ParseQuery(query);
    const auto it = parameters.find(name);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> RequestContext::Query(const std::string& name) const {
    const auto it = query_.find(name);
    if (it == query_.end()) return std::nullopt;
    return it->second;
}

void RequestContext::Dispose() {
    HttpResponse& response = Response();
    // Makes a second call harmless, for instance when a routine has finished the response itself.
    if (response.IsClosed()) return;
    try {
        if (!response.HeadersWritten()) {
            // Without a length a client could not tell an empty body from one still to come.
            bool hasLength = false;
            for (const auto& header : response.Headers()) hasLength = hasLength || header.first == "Content-Length";
            if (!hasLength) response.SetHeader("Content-Length", "0");
        }
        response.Close();
    } catch (...) {
        // A failed close ends in an abort, so the exception doesn't leave Dispose.
        response.Abort();
    }
}

std::string RequestContext::UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign: "%41" becomes "A", while "%4" and "%zz" are
        // copied unchanged. A plus sign stays a plus.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string RequestContext::UrlEncodePath(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // The slash is kept, so a path keeps its segments. A space becomes %20, and a UTF-8 letter
        // of two bytes becomes two escapes.
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

void ResponseExtension::SetAttachment(HttpResponse& response, const std::string& fileName) {
    std::string quoted = "\"";
    for (const char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters are refused since a line break would end the header early. Quotes and
        // backslashes get a backslash, as the name stands in quotes.
        if (byte < 0x20 || byte == 0x7F) throw HttpResponseException(ResponseCode::BadRequest);
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    response.SetHeader("Content-disposition", "attachment; filename=" + quoted + "\"");
}

void ResponseExtension::WriteString(HttpResponse& response, const std::string& input, const std::string& type) {
    // A status set earlier by the handler is kept; 0 means none has been set.
    if (response.Code == 0) response.Response(200, "OK");
    // An empty text leaves type and length unset, and Dispose then adds the zero length.
    if (input.empty()) return;
    response.SetHeader("Content-Type", type);
    response.SetHeader("Content-Length", std::to_string(input.size()));
    response.WriteBody(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

void ResponseExtension::WriteBytes(HttpResponse& response, const std::vector<std::uint8_t>& bytes,
                                   const std::string& type) {
    response.Response(200, "OK");
    response.SetHeader("Content-Type", type);
    response.SetHeader("Content-Length", std::to_string(bytes.size()));
    response.WriteBody(bytes.data(), bytes.size());
}

void ResponseExtension::WriteFile(HttpResponse& response, const std::string& path, const std::string& type,
                                  bool download) {
    // Only a regular file is streamed: opening a pipe would wait for a writer.
    std::error_code error;
    // Each check that can refuse the file comes before the status is set, so the exception can
    // still become an error reply.
    if (!std::filesystem::is_regular_file(path, error)) throw HttpResponseException(ResponseCode::NotFound);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw HttpResponseException(ResponseCode::NotFound);
    if (download) SetAttachment(response, std::filesystem::path(path).filename().string());
    const auto length = std::filesystem::file_size(path);
    response.Response(200, "OK");
    response.SetHeader("Content-Length", std::to_string(length));
    response.SetHeader("Content-Type", type);
    std::vector<char> chunk(65536);
    // Counts down from the announced length, so a file that grows meanwhile doesn't overrun it.
    // 150000 bytes go out as 65536, 65536 and 18928.
    std::uintmax_t left = length;
    // Called even for an empty file, where the loop doesn't run.
    response.WriteBody(nullptr, 0);
    while (left > 0 && file) {
        // A peer that reads slowly is waited for here, on the work thread, and a peer that
        // stops reading ends the stream (and this loop) at its stall time-out.
        response.Stream().WaitForRoom();
        file.read(chunk.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(chunk.size(), left)));
        const auto got = static_cast<std::size_t>(file.gcount());
        // The file may have become shorter since its size was taken; without this the loop could
        // not rely on progress.
        if (got == 0) break;
        response.WriteBody(reinterpret_cast<const std::uint8_t*>(chunk.data()), got);
        left -= got;
    }
}

}  // namespace Vesk::VeskConsole
