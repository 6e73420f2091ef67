#pragma once
// The runtime's own log sink. Runtime code reports what it cannot throw (a failed
// fire-and-forget task, a throwing queued callback) here; the engine's log installs
// itself as the sink. Until then lines go to stderr.
#include <functional>
#include <string_view>

namespace Runtime {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Sends one line to the installed sink. Callable from any thread.
void Log(LogLevel level, std::string_view text);

// Installs the sink; an empty function restores the default (stderr).
void SetLogSink(LogSink sink);

}  // namespace Runtime
