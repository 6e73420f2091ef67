#pragma once
#include <cstdint>

namespace Vesk::RUVO::Commons::Data {

struct CommonsConstants {
    // The value of a request id that names no request.
    static constexpr std::int64_t RUVO_REQUEST_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::Commons::Data
