// The remote console's HTTP request reader over a byte stream cut into pieces of 1 to 256
// bytes: however the stream is cut, it ends the same way (the same request, or the same
// failure status), it never takes a byte past the request's end, and a failure is one of
// the statuses the reader promises.
#include <Vesk/VeskConsole/Http/HttpRequestParser.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Vesk::VeskConsole::HttpRequestParser;
using Vesk::VeskConsole::ParsedRequest;

struct Outcome {
    HttpRequestParser::Status status;
    std::int32_t errorCode;
    std::size_t taken;  // bytes of the stream the request used
    std::string method, url, query;
    std::map<std::string, std::string> headers;
    std::optional<std::vector<std::uint8_t>> body;
    bool operator==(const Outcome&) const = default;
};

template <typename Cut>
Outcome Read(const std::vector<std::uint8_t>& stream, const std::int32_t bodyLimit, Cut cut) {
    HttpRequestParser parser(bodyLimit);
    std::size_t at = 0;
    while (at < stream.size() && parser.State() == HttpRequestParser::Status::NeedMore) {
        const std::size_t piece = std::min(cut(), stream.size() - at);
        const std::size_t used = parser.Feed(stream.data() + at, piece);
        if (used > piece) {
            std::abort();
        }
        at += used;
        if (used < piece && parser.State() == HttpRequestParser::Status::NeedMore) {
            std::abort();  // a reader that still needs more takes all it is given
        }
    }
    if (parser.State() == HttpRequestParser::Status::NeedMore) {
        parser.EndOfStream();
    }
    const ParsedRequest& request = parser.Request();
    Outcome outcome{parser.State(), parser.ErrorCode(), at, {}, {}, {}, {}, {}};
    if (parser.State() == HttpRequestParser::Status::Complete) {
        outcome.method = request.Method;
        outcome.url = request.URL;
        outcome.query = request.QueryParameters;
        outcome.headers = request.Headers;
        outcome.body = request.Body;
    }
    return outcome;
}

bool PromisedFailure(const std::int32_t code) {
    return code == 400 || code == 408 || code == 411 || code == 413 || code == 501;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte seeds the cuts, the second picks the body limit; the rest is the stream.
    std::uint32_t seed = data[0] * 2654435761u + 1;
    const std::int32_t bodyLimit = data[1] < 128 ? 0 : (data[1] - 128) * 8;
    const std::vector<std::uint8_t> stream(data + 2, data + size);
    const Outcome whole = Read(stream, bodyLimit, [&] { return stream.size(); });
    const Outcome pieces = Read(stream, bodyLimit, [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>(1 + (seed >> 24));
    });
    if (!(whole == pieces)) {
        std::abort();
    }
    if (whole.status == HttpRequestParser::Status::Failed && !PromisedFailure(whole.errorCode)) {
        std::abort();
    }
    if (whole.status == HttpRequestParser::Status::Complete && bodyLimit > 0 && whole.body &&
        whole.body->size() > static_cast<std::size_t>(bodyLimit)) {
        std::abort();  // a body over the limit is refused with 413
    }
    return 0;
}
