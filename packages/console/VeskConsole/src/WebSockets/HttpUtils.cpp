/*
 * Turns HTTP status codes into reason phrases, and builds an exception whose message joins a code
 * with its phrase.
 */
#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"

namespace Vesk::VeskConsole {

std::string HttpUtils::CodeToString(std::int32_t code) {
    // A number that matches no case leaves the switch and gets the fallback text, so callers
    // receive a non-empty phrase whatever code they pass.
    switch (static_cast<ResponseCode>(code)) {
        case ResponseCode::SwitchingProtocols: return "Switching Protocols";
        case ResponseCode::OK: return "OK";
        case ResponseCode::MovedPermanently: return "Moved Permanently";
        case ResponseCode::BadRequest: return "Bad Request";
        case ResponseCode::Unauthorized: return "Unauthorized";
        case ResponseCode::Forbidden: return "Forbidden";
        case ResponseCode::NotFound: return "Not Found";
        case ResponseCode::MethodNotAllowed: return "Method Not Allowed";
        case ResponseCode::RequestTimeout: return "Request Timeout";
        case ResponseCode::LengthRequired: return "Length Required";
        case ResponseCode::EntityTooLarge: return "Entity Too Large";
        case ResponseCode::ImATeaPot: return "I'm a teapot";
        case ResponseCode::MisdirectedRequest: return "Misdirected Request";
        case ResponseCode::UpgradeRequired: return "Upgrade Required";
        case ResponseCode::InternalServerError: return "Internal Server Error";
        case ResponseCode::Unimplemented: return "Unimplemented";
        case ResponseCode::ServiceUnavailable: return "Service Unavailable";
    }
    return "Unknown Error";
}

// The message is the number, a space and the phrase: 404 gives "404 Not Found", and 999 gives "999
// Unknown Error". The number is also kept in code_, so a catcher need not parse the text.
HttpResponseException::HttpResponseException(std::int32_t code)
    : std::runtime_error(std::to_string(code) + " " + HttpUtils::CodeToString(code)), code_(code) {}

}  // namespace Vesk::VeskConsole
