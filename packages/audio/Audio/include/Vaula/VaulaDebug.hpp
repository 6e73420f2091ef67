#pragma once
// The audio library's log writer: every line carries the library's prefix.
#include <string_view>

namespace Vaula {

class VaulaDebug {
public:
    // "[VAULA] - " + message, as information.
    static void Log(std::string_view message);
    // "[VAULA] - " + message, as a warning.
    static void LogWarning(std::string_view message);
    // "[VAULA]- " + message, as an error.
    static void LogError(std::string_view message);
};

}  // namespace Vaula
