#pragma once
// HTTP status codes of the console's transports and their standard reason texts.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Vesk::VeskConsole {

enum class ResponseCode : std::int32_t {
    SwitchingProtocols = 101,
    OK = 200,
    MovedPermanently = 301,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    RequestTimeout = 408,
    LengthRequired = 411,
    EntityTooLarge = 413,
    ImATeaPot = 418,
    MisdirectedRequest = 421,
    UpgradeRequired = 426,
    InternalServerError = 500,
    Unimplemented = 501,
    ServiceUnavailable = 503,
};

struct HttpUtils {
    // The reason text of a code; "Unknown Error" for any code not listed above.
    static std::string CodeToString(std::int32_t code);
};

// Ends an HTTP exchange with the carried status (500 when none is given).
class HttpResponseException : public std::runtime_error {
public:
    explicit HttpResponseException(std::int32_t code = 500);
    explicit HttpResponseException(ResponseCode code) : HttpResponseException(static_cast<std::int32_t>(code)) {}
    std::int32_t Code() const noexcept { return code_; }

private:
    std::int32_t code_;
};

}  // namespace Vesk::VeskConsole
