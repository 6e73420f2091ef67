#pragma once
// The outcome code that native functions of some modules return.
#include <cstdint>

namespace Vesk::RUVO::Commons::Data {

enum class Result : std::int32_t {
    RUVO_RESULT_ERROR = 0,
    RUVO_RESULT_OK = 1,
    RUVO_RESULT_INVALID_PARAM = 2,
    RUVO_RESULT_INVALID_STATE = 3,
    RUVO_RESULT_INVALID_ABI = 4,
    RUVO_RESULT_INVALID_DEPENDENCY = 5,
    RUVO_RESULT_OUT_OF_MEMORY = 6,
    RUVO_RESULT_NOT_SUPPORTED = 7,
    RUVO_RESULT_BUSY = 8,
    RUVO_RESULT_ACCESS_DENIED = 9,
    RUVO_RESULT_EXPIRED = 10,
    RUVO_RESULT_CANCELED = 11,
};

}  // namespace Vesk::RUVO::Commons::Data
