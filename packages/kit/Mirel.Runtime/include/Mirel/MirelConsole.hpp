#pragma once
// The tooling library's levelled logger on the engine's log: "[Mirel]: " lines, the
// warnings in yellow and the errors in red rich-text tags. Nothing silences all three.
#include <cstdint>
#include <string_view>

namespace Mirel {

enum class LogLevel : std::int32_t { Info = 0, Warning = 1, Error = 2, Nothing = 3 };

class MirelConsole {
public:
    // Info at start.
    static Mirel::LogLevel GetLogLevel() noexcept { return logLevel_; }
    static void SetLogLevel(const Mirel::LogLevel level) noexcept { logLevel_ = level; }

    // Written at Info.
    static void Log(std::string_view message);
    // Written at Info and Warning.
    static void LogWarning(std::string_view message);
    // Written at every level but Nothing.
    static void LogError(std::string_view message);

private:
    static inline Mirel::LogLevel logLevel_ = Mirel::LogLevel::Info;
};

}  // namespace Mirel
