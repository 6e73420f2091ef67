#pragma once
// The caller's callbacks of the HTTP module. A response may be absent (the library
// answered with no record); a progress chunk arrives as its own copy of the bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/Http/Data/HttpEnums.hpp"
#include "Vesk/RUVO/Http/Data/HttpResponse.hpp"

namespace Vesk::RUVO::Http::Data {

using HttpResponseCallback =
    std::function<void(std::int64_t id, HttpConnectionStatus connectionStatus, const std::optional<HttpResponse>& response)>;
using HttpProgressCallback = std::function<void(std::int64_t id, const std::vector<std::uint8_t>& data)>;
using HttpListenerCallback = std::function<void(std::int64_t requestId, HttpEventType connectionStatus,
                                                HttpStatusCode httpStatus, const std::optional<std::string>& url)>;

}  // namespace Vesk::RUVO::Http::Data
